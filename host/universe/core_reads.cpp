// UniverseCore's reads: exact sums, queries, searches, window facts and the
// state for saving.
#include <algorithm>
#include <optional>
#include <vector>

#include "host/analog/bars_arg.hpp"
#include "host/universe/core_object.hpp"
#include "plenko-core/universe/exact_sum.hpp"

namespace plenko::host {

namespace {

// Checks a buffer's length against the expected count and raises ValueError naming both counts
// when they differ.
bool sized(const HeldBuffer& b, std::size_t want, const char* what) {
    if (b.size() == want) return true;
    PyErr_Format(PyExc_ValueError, "%s must hold %zu values, not %zu", what, want, b.size());
    return false;
}

// Reads the shard's stale flag under the shared lock. search, export and fingerprint call it
// first, so none of them reads fingerprints that still wait for set_stats.
bool fresh(PyUniverseCore* p) {
    bool stale = false;
    if (!run_unlocked<false>(p, [&] { stale = p->core->stale(); })) return false;
    if (stale) PyErr_SetString(PyExc_RuntimeError, "the shard's statistics are stale: set_stats first");
    return !stale;
}

}  // namespace

// sums(limbs (int64, dim x kLimbs), specials (int64, dim x 3), min, max) ->
// windows: round one of the universe statistics.
PyObject* shard_sums(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    PyObject *limbs_obj, *spec_obj, *min_obj, *max_obj;
    if (!PyArg_ParseTuple(args, "OOOO:sums", &limbs_obj, &spec_obj, &min_obj, &max_obj)) return nullptr;
    HeldBuffer limbs, specials, lo, hi;
    const std::size_t dim = p->core->dim();
    // All four buffers are writable, and their sizes are checked before any lock is taken: kLimbs
    // and kSpecials entries per dimension for the two int64 buffers, and one value per dimension
    // for min and max.
    if (!limbs.acquire(limbs_obj, "limbs", HeldBuffer::Kind::I64, true) ||
        !specials.acquire(spec_obj, "specials", HeldBuffer::Kind::I64, true) ||
        !lo.acquire(min_obj, "min", HeldBuffer::Kind::F64, true) ||
        !hi.acquire(max_obj, "max", HeldBuffer::Kind::F64, true) || !sized(limbs, dim * ExactSum::kLimbs, "limbs") ||
        !sized(specials, dim * ExactSum::kSpecials, "specials") || !sized(lo, dim, "min") || !sized(hi, dim, "max"))
        return nullptr;
    std::size_t windows = 0;
    if (!run_unlocked<false>(p, [&] {
            // The int64 buffers are handed over as uint64 words of the exact sums. Only the bit
            // layout carries over, not the signed values.
            windows = p->core->sums(reinterpret_cast<std::uint64_t*>(limbs.i64_mut()),
                                    reinterpret_cast<std::uint64_t*>(specials.i64_mut()), lo.f64_mut(), hi.f64_mut());
        }))
        return nullptr;
    // Returns the window count the shard reports for this round.
    return PyLong_FromSize_t(windows);
}

// square_sums(mean (dim), limbs, specials): round two.
PyObject* shard_square_sums(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    PyObject *mean_obj, *limbs_obj, *spec_obj;
    if (!PyArg_ParseTuple(args, "OOO:square_sums", &mean_obj, &limbs_obj, &spec_obj)) return nullptr;
    HeldBuffer mean, limbs, specials;
    const std::size_t dim = p->core->dim();
    if (!mean.acquire(mean_obj, "mean", HeldBuffer::Kind::F64, false) ||
        !limbs.acquire(limbs_obj, "limbs", HeldBuffer::Kind::I64, true) ||
        !specials.acquire(spec_obj, "specials", HeldBuffer::Kind::I64, true) || !sized(mean, dim, "mean") ||
        !sized(limbs, dim * ExactSum::kLimbs, "limbs") || !sized(specials, dim * ExactSum::kSpecials, "specials"))
        return nullptr;
    if (!run_unlocked<false>(p, [&] {
            // Takes the round-one mean as a span of `dim` values next to the writable limb and
            // special buffers.
            p->core->square_sums({mean.f64(), dim}, reinterpret_cast<std::uint64_t*>(limbs.i64_mut()),
                                 reinterpret_cast<std::uint64_t*>(specials.i64_mut()));
        }))
        return nullptr;
    Py_RETURN_NONE;
}

// stats(out (dim x 4, or empty without index statistics))
PyObject* shard_stats(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    PyObject* obj = nullptr;
    if (!PyArg_ParseTuple(args, "O:stats", &obj)) return nullptr;
    HeldBuffer out;
    // The required size is checked inside the lock, because the statistics' length depends on the
    // shard's state. Without index statistics it is zero, so `out` must be empty.
    if (!out.acquire(obj, "out", HeldBuffer::Kind::F64, true)) return nullptr;
    bool fits = false;
    if (!run_unlocked<false>(p, [&] {
            const auto& st = p->core->stats();
            // Four values per dimension, in the layout set_stats reads. For example, dim 3 needs
            // 12.
            fits = out.size() == st.size() * 4;
            if (!fits) return;
            for (std::size_t j = 0; j < st.size(); ++j) {
                double* o = out.f64_mut() + 4 * j;
                o[0] = st[j].mean;
                o[1] = st[j].std;
                o[2] = st[j].min;
                o[3] = st[j].max;
            }
        }))
        return nullptr;
    if (!fits) {
        PyErr_SetString(PyExc_ValueError, "out does not fit the statistics");
        return nullptr;
    }
    Py_RETURN_NONE;
}

// normalize(values (dim, in place)): a raw query rescaled as the stored
// fingerprints are.
PyObject* shard_normalize(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    PyObject* obj = nullptr;
    if (!PyArg_ParseTuple(args, "O:normalize", &obj)) return nullptr;
    HeldBuffer values;
    if (!values.acquire(obj, "values", HeldBuffer::Kind::F64, true) || !sized(values, p->core->dim(), "values"))
        return nullptr;
    // Rescales the caller's buffer in place under the shared lock, so it can be compared with
    // stored fingerprints.
    if (!run_unlocked<false>(p, [&] { p->core->normalize({values.f64_mut(), values.size()}); })) return nullptr;
    Py_RETURN_NONE;
}

// raw_query(time, open, high, low, close, volume|None, out) -> (usable rows,
// first bar, last bar); -1s when the bars give no window.
PyObject* shard_raw_query(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    BarsArg bars;
    HeldBuffer out;
    if (PyTuple_Size(args) != 7) {
        PyErr_SetString(PyExc_TypeError, "raw_query(time, open, high, low, close, volume, out)");
        return nullptr;
    }
    // Bar columns start at element 0, and `out`, the seventh element, must hold `dim` values.
    if (!bars.read(args, 0) || !out.acquire(PyTuple_GetItem(args, 6), "out", HeldBuffer::Kind::F64, true) ||
        !sized(out, p->core->dim(), "out"))
        return nullptr;
    const CandleColumns columns = bars.columns();
    RawQuery q;
    if (!run_unlocked<false>(p, [&] { q = p->core->raw_query(columns); })) return nullptr;
    // Without a window the values are empty, `out` is left untouched and both bar positions are
    // -1. The usable row count is still returned.
    if (q.values.empty()) return Py_BuildValue("(nnn)", static_cast<Py_ssize_t>(q.usable), Py_ssize_t{-1}, Py_ssize_t{-1});
    std::copy(q.values.begin(), q.values.end(), out.f64_mut());
    return Py_BuildValue("(nnn)", static_cast<Py_ssize_t>(q.usable), static_cast<Py_ssize_t>(q.first_bar),
                         static_cast<Py_ssize_t>(q.last_bar));
}

// search(values, k, spacing, ranks, own, own_last_end, before|None, longest,
//        concurrent, span_start, span_end,
//        out_symbol, out_window, out_sim, out_end, out_start, out_end_tick,
//        out_start_tick, out_eligible (symbols x 3: upto, lo, hi)) -> hits
PyObject* shard_search(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    PyObject *values_obj, *ranks_obj, *before_obj;
    unsigned long long k = 0;
    long long spacing = 0, own = -1, own_last_end = 0, longest = 0, span_start = 0, span_end = 0;
    int concurrent = 0;
    PyObject* outs[8];
    // The format reads, in order: values, k as unsigned, spacing, ranks, own, own_last_end,
    // before, longest, concurrent as bool, span_start, span_end, and then the eight output
    // buffers.
    if (!PyArg_ParseTuple(args, "OKLOLLOLpLLOOOOOOOO:search", &values_obj, &k, &spacing, &ranks_obj, &own,
                          &own_last_end, &before_obj, &longest, &concurrent, &span_start, &span_end, &outs[0],
                          &outs[1], &outs[2], &outs[3], &outs[4], &outs[5], &outs[6], &outs[7]))
        return nullptr;
    // Rejected before any buffer is acquired.
    if (k == 0 || spacing < 0 || longest < 0) {
        PyErr_SetString(PyExc_ValueError, "k must be at least 1, spacing and longest at least 0");
        return nullptr;
    }
    try {
        HeldBuffer values, ranks, out[8];
        // Only out_sim (index 2) holds float64; the other outputs are int64.
        const bool f64[8] = {false, false, true, false, false, false, false, false};
        const std::size_t symbols = p->core->symbols();
        if (!values.acquire(values_obj, "values", HeldBuffer::Kind::F64, false) ||
            !ranks.acquire(ranks_obj, "ranks", HeldBuffer::Kind::I64, false) || !sized(values, p->core->dim(), "values") ||
            !sized(ranks, symbols, "ranks"))
            return nullptr;
        for (int i = 0; i < 8; ++i) {
            if (!out[i].acquire(outs[i], "out", f64[i] ? HeldBuffer::Kind::F64 : HeldBuffer::Kind::I64, true) ||
                !sized(out[i], i == 7 ? symbols * 3 : static_cast<std::size_t>(k), "out"))
                return nullptr;
        }
        ShardQuery q;
        q.values.assign(values.f64(), values.f64() + values.size());
        q.k = static_cast<std::size_t>(k);
        q.spacing = spacing;
        q.ranks = {ranks.i64(), symbols};
        // A negative `own` leaves q.own unset, so the search has no own symbol.
        if (own >= 0) {
            if (static_cast<std::size_t>(own) >= symbols) {
                PyErr_SetString(PyExc_IndexError, "own symbol out of range");
                return nullptr;
            }
            q.own = static_cast<std::size_t>(own);
        }
        q.own_last_end = own_last_end;
        // None leaves q.before unset; any other value must be an int.
        if (before_obj != Py_None) {
            const long long before = PyLong_AsLongLong(before_obj);
            if (before == -1 && PyErr_Occurred()) return nullptr;
            q.before = before;
        }
        q.longest = longest;
        q.concurrent = concurrent != 0;
        q.span_start = span_start;
        q.span_end = span_end;
        // Stale statistics stop the search before any output is written.
        if (!fresh(p)) return nullptr;
        std::size_t found = 0;
        if (!run_unlocked<false>(p, [&] {
                // eligible and search run under one shared lock, so both see the same shard state.
                // Only the first `found` entries of the seven hit outputs are written.
                const std::vector<Eligible> eligible = p->core->eligible(q);
                const std::vector<ShardHit> hits = p->core->search(q, eligible);
                found = hits.size();
                for (std::size_t i = 0; i < found; ++i) {
                    const ShardHit& h = hits[i];
                    out[0].i64_mut()[i] = static_cast<std::int64_t>(h.symbol);
                    out[1].i64_mut()[i] = static_cast<std::int64_t>(h.window);
                    out[2].f64_mut()[i] = h.similarity;
                    out[3].i64_mut()[i] = h.end_pos;
                    out[4].i64_mut()[i] = h.start_pos;
                    out[5].i64_mut()[i] = h.end_tick;
                    out[6].i64_mut()[i] = h.start_tick;
                }
                // One (upto, lo, hi) triple is written per entry of `eligible`, at offset 3 * id.
                for (std::size_t id = 0; id < eligible.size(); ++id) {
                    std::int64_t* e = out[7].i64_mut() + 3 * id;
                    e[0] = static_cast<std::int64_t>(eligible[id].upto);
                    e[1] = static_cast<std::int64_t>(eligible[id].lo);
                    e[2] = static_cast<std::int64_t>(eligible[id].hi);
                }
            }))
            return nullptr;
        return PyLong_FromSize_t(found);
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
}

// sizes(id) -> (rows, windows, bars)
PyObject* shard_sizes(PyObject* self, PyObject* arg) noexcept {
    // Gives the sizes export expects for its arrays.
    PyUniverseCore* p = as_universe(self);
    std::size_t id = 0;
    if (!read_symbol(p, arg, id)) return nullptr;
    std::size_t rows = 0, count = 0, bars = 0;
    if (!run_unlocked<false>(p, [&] {
            rows = p->core->rows(id).size();
            count = p->core->count(id);
            bars = p->core->bar_count(id);
        }))
        return nullptr;
    return Py_BuildValue("(nnn)", static_cast<Py_ssize_t>(rows), static_cast<Py_ssize_t>(count),
                         static_cast<Py_ssize_t>(bars));
}

// export(id, rows (width x rows), positions, norms, fingerprints): copies a
// symbol's state into arrays of the sizes `sizes(id)` gives.
PyObject* shard_export(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    PyObject *id_obj, *rows_obj, *pos_obj, *norms_obj, *fp_obj;
    if (!PyArg_ParseTuple(args, "OOOOO:export", &id_obj, &rows_obj, &pos_obj, &norms_obj, &fp_obj)) return nullptr;
    std::size_t id = 0;
    HeldBuffer rows, pos, norms, fp;
    // fresh is checked last, so a stale shard fails only after every buffer has been accepted.
    if (!read_symbol(p, id_obj, id) || !rows.acquire(rows_obj, "rows", HeldBuffer::Kind::F64, true) ||
        !pos.acquire(pos_obj, "positions", HeldBuffer::Kind::I64, true) ||
        !norms.acquire(norms_obj, "norms", HeldBuffer::Kind::F64, true) ||
        !fp.acquire(fp_obj, "fingerprints", HeldBuffer::Kind::F64, true) || !fresh(p))
        return nullptr;
    bool fits = false;
    if (!run_unlocked<false>(p, [&] {
            const UniverseShard& core = *p->core;
            const RowColumns& r = core.rows(id);
            const std::size_t n = r.size(), count = core.count(id);
            // The sizes are compared inside the lock against the symbol's current state. The norms
            // length follows whatever the shard holds, which is zero unless the metric is cosine.
            fits = rows.size() == n * core.width() && pos.size() == n && norms.size() == core.norms(id).size() &&
                   fp.size() == count * core.dim();
            if (!fits) return;
            // Written column-major, the same layout restore reads, so exported arrays can be
            // passed back to restore unchanged.
            for (std::size_t k = 0; k < core.width(); ++k) std::copy_n(r.columns[k].data(), n, rows.f64_mut() + k * n);
            std::copy_n(r.positions.data(), n, pos.i64_mut());
            std::copy_n(core.norms(id).data(), core.norms(id).size(), norms.f64_mut());
            // Fingerprints are read as `count * dim` contiguous values from the first window's.
            // The guard avoids asking for window 0 when the symbol has none.
            if (count > 0) std::copy_n(core.fingerprint(id, 0), count * core.dim(), fp.f64_mut());
        }))
        return nullptr;
    if (!fits) {
        PyErr_SetString(PyExc_ValueError, "export arrays do not fit the symbol's state");
        return nullptr;
    }
    Py_RETURN_NONE;
}

// ending_at(id, positions (int64), out (int64)): the window ending at each
// bar position, -1 where none does.
PyObject* shard_ending_at(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    PyObject *id_obj, *pos_obj, *out_obj;
    if (!PyArg_ParseTuple(args, "OOO:ending_at", &id_obj, &pos_obj, &out_obj)) return nullptr;
    std::size_t id = 0;
    HeldBuffer pos, out;
    if (!read_symbol(p, id_obj, id) || !pos.acquire(pos_obj, "positions", HeldBuffer::Kind::I64, false) ||
        !out.acquire(out_obj, "out", HeldBuffer::Kind::I64, true) || !sized(out, pos.size(), "out"))
        return nullptr;
    if (!run_unlocked<false>(p, [&] {
            for (std::size_t i = 0; i < pos.size(); ++i) {
                // An empty optional, when no window ends at that position, becomes -1.
                const auto n = p->core->ending_at(id, pos.i64()[i]);
                out.i64_mut()[i] = n ? static_cast<std::int64_t>(*n) : -1;
            }
        }))
        return nullptr;
    Py_RETURN_NONE;
}

// fingerprint(id, n, out (dim)): a stored fingerprint as normalized.
PyObject* shard_fingerprint(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    PyObject *id_obj, *out_obj;
    unsigned long long n = 0;
    if (!PyArg_ParseTuple(args, "OKO:fingerprint", &id_obj, &n, &out_obj)) return nullptr;
    std::size_t id = 0;
    HeldBuffer out;
    if (!read_symbol(p, id_obj, id) || !out.acquire(out_obj, "out", HeldBuffer::Kind::F64, true) ||
        !sized(out, p->core->dim(), "out") || !fresh(p))
        return nullptr;
    bool exists = false;
    if (!run_unlocked<false>(p, [&] {
            // The window index is checked under the same lock as the copy.
            exists = n < p->core->count(id);
            if (exists) std::copy_n(p->core->fingerprint(id, static_cast<std::size_t>(n)), p->core->dim(), out.f64_mut());
        }))
        return nullptr;
    if (!exists) {
        PyErr_SetString(PyExc_IndexError, "no such window");
        return nullptr;
    }
    Py_RETURN_NONE;
}

// end_positions(id, out_end, out_start): the end and start bar of the first
// len(out_end) windows of a symbol.
PyObject* shard_end_positions(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    PyObject *id_obj, *end_obj, *start_obj;
    if (!PyArg_ParseTuple(args, "OOO:end_positions", &id_obj, &end_obj, &start_obj)) return nullptr;
    std::size_t id = 0;
    HeldBuffer ends, starts;
    if (!read_symbol(p, id_obj, id) || !ends.acquire(end_obj, "out_end", HeldBuffer::Kind::I64, true) ||
        !starts.acquire(start_obj, "out_start", HeldBuffer::Kind::I64, true) || !sized(starts, ends.size(), "out_start"))
        return nullptr;
    bool fits = false;
    if (!run_unlocked<false>(p, [&] {
            // Checked before any write. For example, 3 windows with an out_end of 5 leaves both
            // buffers untouched, and an empty out_end writes nothing.
            fits = ends.size() <= p->core->count(id);
            if (!fits) return;
            for (std::size_t i = 0; i < ends.size(); ++i) {
                ends.i64_mut()[i] = p->core->end_position(id, i);
                starts.i64_mut()[i] = p->core->start_position(id, i);
            }
        }))
        return nullptr;
    if (!fits) {
        PyErr_SetString(PyExc_ValueError, "more positions asked for than the symbol has windows");
        return nullptr;
    }
    Py_RETURN_NONE;
}

}  // namespace plenko::host

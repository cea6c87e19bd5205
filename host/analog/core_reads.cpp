// AnalogCore's reads: searches, positions and the state for saving.
#include <algorithm>
#include <optional>
#include <vector>

#include "host/analog/bars_arg.hpp"
#include "host/analog/core_object.hpp"
#include "host/common/signals.hpp"

namespace plenko::host {

namespace {

// Bar positions and counts cross as Python ints.
PyObject* size_or_none(const std::optional<std::size_t>& v) {
    if (!v) Py_RETURN_NONE;
    return PyLong_FromSize_t(*v);
}

}  // namespace

// Brings z_score and min_max statistics up to date after appends: the one
// extra pass a search may make. Returns with no lock held.
bool refresh_if_stale(PyAnalogCore* p) {
    bool stale = false;
    if (!run_unlocked<false>(p, [&] { stale = p->core->stale(); })) return false;
    if (!stale) return true;
    if (!run_unlocked<true>(p, [&] { p->core->refresh(); })) return false;
    drop_unused_view(p);
    return true;
}

// export(columns, positions, stats, norms, fingerprints): copies the state
// into arrays of the sizes `sizes()` gives (statistics brought up to date).
PyObject* core_export(PyObject* self, PyObject* args) noexcept {
    PyAnalogCore* p = as_core(self);
    PyObject *cols_obj, *pos_obj, *stats_obj, *norms_obj, *fp_obj;
    if (!PyArg_ParseTuple(args, "OOOOO:export", &cols_obj, &pos_obj, &stats_obj, &norms_obj, &fp_obj)) return nullptr;
    HeldBuffer cols, pos, stats, norms, fp;
    if (!cols.acquire(cols_obj, "columns", HeldBuffer::Kind::F64, true) ||
        !pos.acquire(pos_obj, "positions", HeldBuffer::Kind::I64, true) ||
        !stats.acquire(stats_obj, "stats", HeldBuffer::Kind::F64, true) ||
        !norms.acquire(norms_obj, "norms", HeldBuffer::Kind::F64, true) ||
        !fp.acquire(fp_obj, "fingerprints", HeldBuffer::Kind::F64, true))
        return nullptr;
    if (!refresh_if_stale(p)) return nullptr;
    bool fits = false;
    const bool ok = run_unlocked<false>(p, [&] {
        const AnalogCore& core = *p->core;
        const RowColumns& rows = core.rows();
        const std::size_t r = rows.size();
        fits = cols.size() == r * core.width() && pos.size() == r && stats.size() == core.stats().size() * 4 &&
               norms.size() == core.norms().size() && fp.size() == core.count() * core.dim() && !core.stale();
        if (!fits) return;
        for (std::size_t k = 0; k < core.width(); ++k) std::copy_n(rows.columns[k].data(), r, cols.f64_mut() + k * r);
        std::copy_n(rows.positions.data(), r, pos.i64_mut());
        for (std::size_t j = 0; j < core.stats().size(); ++j) {
            const DimStats& s = core.stats()[j];
            double* out = stats.f64_mut() + 4 * j;
            out[0] = s.mean;
            out[1] = s.std;
            out[2] = s.min;
            out[3] = s.max;
        }
        std::copy_n(core.norms().data(), core.norms().size(), norms.f64_mut());
        std::copy_n(core.fingerprints(), core.count() * core.dim(), fp.f64_mut());
    });
    if (!ok) return nullptr;
    if (!fits) {
        PyErr_SetString(PyExc_RuntimeError, "the index changed while it was being exported; try again");
        return nullptr;
    }
    Py_RETURN_NONE;
}

// sizes() -> (rows, stats entries, norms, fingerprints), after refreshing.
PyObject* core_sizes(PyObject* self, PyObject*) noexcept {
    PyAnalogCore* p = as_core(self);
    if (!refresh_if_stale(p)) return nullptr;
    std::size_t rows = 0, stats = 0, norms = 0, count = 0;
    if (!run_unlocked<false>(p, [&] {
            rows = p->core->rows().size();
            stats = p->core->stats().size();
            norms = p->core->norms().size();
            count = p->core->count();
        }))
        return nullptr;
    return Py_BuildValue("(nnnn)", static_cast<Py_ssize_t>(rows), static_cast<Py_ssize_t>(stats),
                         static_cast<Py_ssize_t>(norms), static_cast<Py_ssize_t>(count));
}

// raw_query(time, open, high, low, close, volume|None, out) -> (usable rows,
// first bar, last bar): the query fingerprint of the last window of these
// bars under fresh indicators, written to `out` (dim float64) when the bars
// give a window; first and last are -1 otherwise.
PyObject* core_raw_query(PyObject* self, PyObject* args) noexcept {
    PyAnalogCore* p = as_core(self);
    BarsArg bars;
    HeldBuffer out;
    if (!arg_count(args, 7, "raw_query") || !bars.read(args, 0) ||
        !out.acquire(PyTuple_GetItem(args, 6), "out", HeldBuffer::Kind::F64, true))
        return nullptr;
    if (out.size() != p->core->dim()) {
        PyErr_Format(PyExc_ValueError, "out must hold %zu values", p->core->dim());
        return nullptr;
    }
    const CandleColumns columns = bars.columns();
    RawQuery q;
    // The specification never changes, so no lock is needed.
    if (!run_unlocked<false>(p, [&] { q = p->core->raw_query(columns); })) return nullptr;
    if (q.values.empty())
        return Py_BuildValue("(nnn)", static_cast<Py_ssize_t>(q.usable), Py_ssize_t{-1}, Py_ssize_t{-1});
    std::copy(q.values.begin(), q.values.end(), out.f64_mut());
    return Py_BuildValue("(nnn)", static_cast<Py_ssize_t>(q.usable), static_cast<Py_ssize_t>(q.first_bar),
                         static_cast<Py_ssize_t>(q.last_bar));
}

// search(raw, stored, last_end, k, spacing, out_index, out_sim, out_end,
//        out_start, out_count): q queries in one scan. Query r is stored
// fingerprint stored[r], or, where that is -1, the raw values raw[r * dim ..]
// (normalized here). Hits go to row r of the q x k outputs; out_count[r]
// says how many.
PyObject* core_search(PyObject* self, PyObject* args) noexcept {
    PyAnalogCore* p = as_core(self);
    PyObject *raw_obj, *stored_obj, *last_obj, *oi_obj, *os_obj, *oe_obj, *ost_obj, *oc_obj;
    unsigned long long k = 0;
    long long spacing = 0;
    if (!PyArg_ParseTuple(args, "OOOKLOOOOO:search", &raw_obj, &stored_obj, &last_obj, &k, &spacing, &oi_obj, &os_obj,
                          &oe_obj, &ost_obj, &oc_obj))
        return nullptr;
    HeldBuffer raw, stored, last, out_index, out_sim, out_end, out_start, out_count;
    if (!raw.acquire(raw_obj, "raw", HeldBuffer::Kind::F64, false) ||
        !stored.acquire(stored_obj, "stored", HeldBuffer::Kind::I64, false) ||
        !last.acquire(last_obj, "last_end", HeldBuffer::Kind::I64, false) ||
        !out_index.acquire(oi_obj, "out_index", HeldBuffer::Kind::I64, true) ||
        !out_sim.acquire(os_obj, "out_sim", HeldBuffer::Kind::F64, true) ||
        !out_end.acquire(oe_obj, "out_end", HeldBuffer::Kind::I64, true) ||
        !out_start.acquire(ost_obj, "out_start", HeldBuffer::Kind::I64, true) ||
        !out_count.acquire(oc_obj, "out_count", HeldBuffer::Kind::I64, true))
        return nullptr;
    const std::size_t q = stored.size();
    const std::size_t dim = p->core->dim();
    if (k == 0 || spacing < 0) {
        PyErr_SetString(PyExc_ValueError, "k must be at least 1 and spacing at least 0");
        return nullptr;
    }
    if (last.size() != q || (raw.size() != q * dim && raw.size() != 0) || out_count.size() != q ||
        out_index.size() != q * k || out_sim.size() != q * k || out_end.size() != q * k || out_start.size() != q * k) {
        PyErr_SetString(PyExc_ValueError, "search arrays of mismatched sizes");
        return nullptr;
    }
    if (!refresh_if_stale(p)) return nullptr;
    bool bad_stored = false;
    SignalCheck signals(/*holds_gil=*/false);
    const bool ok = run_unlocked<false>(p, [&] {
        const AnalogCore& core = *p->core;
        std::vector<AnalogQuery> queries(q);
        for (std::size_t r = 0; r < q; ++r) {
            const std::int64_t s = stored.i64()[r];
            if (s >= 0) {
                if (static_cast<std::size_t>(s) >= core.count()) {
                    bad_stored = true;
                    return;
                }
                queries[r].stored = static_cast<std::size_t>(s);
            } else {
                if (raw.size() == 0) {
                    bad_stored = true;
                    return;
                }
                queries[r].raw.assign(raw.f64() + r * dim, raw.f64() + (r + 1) * dim);
            }
            queries[r].last_end = last.i64()[r];
            queries[r].k = static_cast<std::size_t>(k);
            queries[r].spacing = spacing;
        }
        // Should another thread have appended since the refresh above, the
        // stored windows and this query still share one set of statistics.
        const auto found = core.search(queries, signals.interrupt());
        if (!found) return;
        const auto& hits = *found;
        for (std::size_t r = 0; r < q; ++r) {
            out_count.i64_mut()[r] = static_cast<std::int64_t>(hits[r].size());
            for (std::size_t i = 0; i < hits[r].size(); ++i) {
                const std::size_t at = r * k + i;
                out_index.i64_mut()[at] = static_cast<std::int64_t>(hits[r][i].index);
                out_sim.f64_mut()[at] = hits[r][i].similarity;
                out_end.i64_mut()[at] = core.end_position(hits[r][i].index);
                out_start.i64_mut()[at] = core.start_position(hits[r][i].index);
            }
        }
    });
    if (!ok || signals.raised()) return nullptr;
    if (bad_stored) {
        PyErr_SetString(PyExc_IndexError, "a query is neither a stored fingerprint nor given as values");
        return nullptr;
    }
    Py_RETURN_NONE;
}

// ending_at(position) -> the fingerprint whose window ends there, or None.
PyObject* core_ending_at(PyObject* self, PyObject* arg) noexcept {
    PyAnalogCore* p = as_core(self);
    const long long position = PyLong_AsLongLong(arg);
    if (position == -1 && PyErr_Occurred()) return nullptr;
    std::optional<std::size_t> at;
    if (!run_unlocked<false>(p, [&] { at = p->core->ending_at(position); })) return nullptr;
    return size_or_none(at);
}

// window_bars(n) -> (start, end): the first and last bar of window n.
PyObject* core_window_bars(PyObject* self, PyObject* arg) noexcept {
    PyAnalogCore* p = as_core(self);
    const std::size_t n = PyLong_AsSize_t(arg);
    if (n == static_cast<std::size_t>(-1) && PyErr_Occurred()) return nullptr;
    bool exists = false;
    std::int64_t start = 0, end = 0;
    if (!run_unlocked<false>(p, [&] {
            exists = n < p->core->count();
            if (!exists) return;
            start = p->core->start_position(n);
            end = p->core->end_position(n);
        }))
        return nullptr;
    if (!exists) {
        PyErr_SetString(PyExc_IndexError, "no such window");
        return nullptr;
    }
    return Py_BuildValue("(LL)", static_cast<long long>(start), static_cast<long long>(end));
}

// ending_through(position) -> how many windows end at or before it.
PyObject* core_ending_through(PyObject* self, PyObject* arg) noexcept {
    PyAnalogCore* p = as_core(self);
    const long long position = PyLong_AsLongLong(arg);
    if (position == -1 && PyErr_Occurred()) return nullptr;
    std::size_t n = 0;
    if (!run_unlocked<false>(p, [&] { n = p->core->ending_through(position); })) return nullptr;
    return PyLong_FromSize_t(n);
}

// end_positions(out_end, out_start): every window's end and start bar.
PyObject* core_positions(PyObject* self, PyObject* args) noexcept {
    PyAnalogCore* p = as_core(self);
    PyObject *end_obj, *start_obj;
    if (!PyArg_ParseTuple(args, "OO:positions", &end_obj, &start_obj)) return nullptr;
    HeldBuffer ends, starts;
    if (!ends.acquire(end_obj, "out_end", HeldBuffer::Kind::I64, true) ||
        !starts.acquire(start_obj, "out_start", HeldBuffer::Kind::I64, true))
        return nullptr;
    bool fits = false;
    if (!run_unlocked<false>(p, [&] {
            const AnalogCore& core = *p->core;
            const std::size_t n = std::min(ends.size(), core.count());
            fits = starts.size() == ends.size() && ends.size() <= core.count();
            if (!fits) return;
            for (std::size_t i = 0; i < n; ++i) {
                ends.i64_mut()[i] = core.end_position(i);
                starts.i64_mut()[i] = core.start_position(i);
            }
        }))
        return nullptr;
    if (!fits) {
        PyErr_SetString(PyExc_ValueError, "position arrays longer than the index");
        return nullptr;
    }
    Py_RETURN_NONE;
}

}  // namespace plenko::host

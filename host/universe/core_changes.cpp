// UniverseCore's changes: fit, append, replay, statistics, restore.
#include <memory>
#include <utility>
#include <vector>

#include "host/analog/bars_arg.hpp"
#include "host/common/signals.hpp"
#include "host/universe/core_object.hpp"

namespace plenko::host {

namespace {

// Reads a flat float64 buffer of four values per dimension into DimStats. When the spec uses no
// index statistics the buffer must be empty and `out` ends up empty. For example, dim 3 with
// statistics needs exactly 12 values and gives 3 entries.
bool read_stats(PyObject* obj, std::size_t dim, bool with_stats, std::vector<DimStats>& out) {
    HeldBuffer buf;
    if (!buf.acquire(obj, "stats", HeldBuffer::Kind::F64, false)) return false;
    if (buf.size() != (with_stats ? dim * 4 : 0)) {
        PyErr_SetString(PyExc_ValueError, "stats do not fit this specification");
        return false;
    }
    out.resize(buf.size() / 4);
    for (std::size_t j = 0; j < out.size(); ++j) {
        const double* s = buf.f64() + 4 * j;
        out[j] = DimStats{s[0], s[1], s[2], s[3]};
    }
    return true;
}

}  // namespace

// Accepts ids below the shard's symbol count, and the count itself only when `allow_next` is set.
// For example, with 5 symbols, id 5 passes only with allow_next. A negative Python int fails
// inside PyLong_AsSize_t, which leaves its error set.
bool read_symbol(PyUniverseCore* self, PyObject* obj, std::size_t& id, bool allow_next) {
    const std::size_t v = PyLong_AsSize_t(obj);
    if (v == static_cast<std::size_t>(-1) && PyErr_Occurred()) return false;
    const std::size_t n = self->core->symbols();  // changes hold the interpreter lock until here
    if (v < n || (allow_next && v == n)) {
        id = v;
        return true;
    }
    PyErr_Format(PyExc_IndexError, "no symbol %zu in this shard", v);
    return false;
}

// Releases a held fingerprint buffer when its id lies past the symbol count or the shard no longer
// reads that symbol's fingerprints in place. Changes call it afterwards, so buffers live exactly
// as long as the shard points into them.
void drop_unused_views(PyUniverseCore* self) {
    auto& views = *self->views;
    for (std::size_t id = 0; id < views.size(); ++id)
        if (views[id] && (id >= self->core->symbols() || !self->core->fingerprints_are_view(id))) views[id].reset();
}

// fit([(id, ticks, time, open, high, low, close, volume|None), ...])
PyObject* shard_fit(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    PyObject* list = nullptr;
    if (!PyArg_ParseTuple(args, "O:fit", &list)) return nullptr;
    try {
        PyObject* seq = PySequence_Fast(list, "fit takes a list of symbols' bars");
        if (seq == nullptr) return nullptr;
        const Py_ssize_t n = PySequence_Size(seq);
        // The BarsArg and HeldBuffer objects sit behind unique_ptrs, so the columns and tick
        // pointers stored in `inputs` stay valid while these vectors grow. The objects also stay
        // alive until the fit has run.
        std::vector<std::unique_ptr<BarsArg>> bars;
        std::vector<std::unique_ptr<HeldBuffer>> ticks;
        std::vector<SymbolBars> inputs;
        // The id the next new symbol must take. For example, with 4 existing symbols, new entries
        // must be 4, 5, … in list order, so a 6 before a 5 is rejected.
        std::size_t next = p->core->symbols();
        bool ok = true;
        for (Py_ssize_t i = 0; i < n && ok; ++i) {
            PyObject* item = PySequence_GetItem(seq, i);
            // The loop condition stops at the first failure. A null item keeps the error from
            // PySequence_GetItem, so the TypeError is set only for a wrong item.
            ok = item != nullptr && PyTuple_Check(item) && PyTuple_Size(item) == 8;
            if (!ok && item != nullptr)
                PyErr_SetString(PyExc_TypeError, "each symbol: (id, ticks, time, open, high, low, close, volume)");
            std::size_t id = 0;
            if (ok) {
                // Existing symbols by id; new ones take the next ids, in order.
                id = PyLong_AsSize_t(PyTuple_GetItem(item, 0));
                ok = !(id == static_cast<std::size_t>(-1) && PyErr_Occurred());
                if (ok && id >= p->core->symbols()) {
                    ok = id == next;
                    if (ok)
                        ++next;
                    else
                        PyErr_Format(PyExc_IndexError, "symbol id %zu: new symbols take consecutive ids", id);
                }
            }
            if (ok) {
                bars.push_back(std::make_unique<BarsArg>());
                ticks.push_back(std::make_unique<HeldBuffer>());
                // Ticks come from the tuple's second element, and the bar columns from the third
                // element on.
                ok = bars.back()->read(item, 2) &&
                     ticks.back()->acquire(PyTuple_GetItem(item, 1), "ticks", HeldBuffer::Kind::I64, false);
                // Each bar needs exactly one tick, so the two lengths must match.
                if (ok && ticks.back()->size() != bars.back()->time.size()) {
                    PyErr_SetString(PyExc_ValueError, "ticks and bars of different lengths");
                    ok = false;
                }
                if (ok) inputs.push_back(SymbolBars{id, bars.back()->columns(), ticks.back()->i64()});
            }
            Py_XDECREF(item);
        }
        Py_DECREF(seq);
        if (!ok) return nullptr;
        // The interrupt hook is called inside run_unlocked, where the interpreter lock is
        // released, hence holds_gil false.
        SignalCheck signals(/*holds_gil=*/false);
        if (!run_unlocked<true>(p, [&] { p->core->fit(inputs, signals.interrupt()); })) return nullptr;
        if (signals.raised()) return nullptr;  // nothing has changed
        // Views grow to the new symbol count before drop_unused_views indexes them by id. Symbols
        // the fit refilled no longer need their restored buffers.
        p->views->resize(p->core->symbols());
        drop_unused_views(p);
        Py_RETURN_NONE;
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
}

// append(id, ticks, time, open, high, low, close, volume|None)
PyObject* shard_append(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    std::size_t id = 0;
    BarsArg bars;
    HeldBuffer ticks;
    // Checked first so the PyTuple_GetItem calls below stay inside the tuple.
    if (PyTuple_Size(args) != 8) {
        PyErr_SetString(PyExc_TypeError, "append(id, ticks, time, open, high, low, close, volume)");
        return nullptr;
    }
    if (!read_symbol(p, PyTuple_GetItem(args, 0), id) || !bars.read(args, 2) ||
        !ticks.acquire(PyTuple_GetItem(args, 1), "ticks", HeldBuffer::Kind::I64, false))
        return nullptr;
    if (ticks.size() != bars.time.size()) {
        PyErr_SetString(PyExc_ValueError, "ticks and bars of different lengths");
        return nullptr;
    }
    const CandleColumns columns = bars.columns();
    bool cold = false;
    SignalCheck signals(/*holds_gil=*/false);
    // needs_replay and append run under one exclusive lock, so no other change can come between
    // the check and the append.
    if (!run_unlocked<true>(p, [&] {
            cold = p->core->needs_replay(id);
            if (!cold) p->core->append(id, columns, ticks.i64(), signals.interrupt());
        }))
        return nullptr;
    if (signals.raised()) return nullptr;  // nothing appended; the indicators need a replay
    // A restored symbol whose indicators have not been replayed gets nothing appended, and the
    // caller must call replay first.
    if (cold) {
        PyErr_SetString(PyExc_RuntimeError, "replay the symbol's history before appending to a restored shard");
        return nullptr;
    }
    drop_unused_views(p);
    Py_RETURN_NONE;
}

PyObject* shard_needs_replay(PyObject* self, PyObject* arg) noexcept {
    PyUniverseCore* p = as_universe(self);
    std::size_t id = 0;
    if (!read_symbol(p, arg, id)) return nullptr;
    bool v = false;
    if (!run_unlocked<false>(p, [&] { v = p->core->needs_replay(id); })) return nullptr;
    return PyBool_FromLong(v);
}

// replay(id, time, open, high, low, close, volume|None): a restored
// symbol's whole history, for its indicators.
PyObject* shard_replay(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    std::size_t id = 0;
    BarsArg bars;
    // The id comes first and the bar columns start at element 1; there are no ticks, because the
    // bars are already stored.
    if (PyTuple_Size(args) != 7) {
        PyErr_SetString(PyExc_TypeError, "replay(id, time, open, high, low, close, volume)");
        return nullptr;
    }
    if (!read_symbol(p, PyTuple_GetItem(args, 0), id) || !bars.read(args, 1)) return nullptr;
    const CandleColumns columns = bars.columns();
    bool mismatch = false;
    SignalCheck signals(/*holds_gil=*/false);
    if (!run_unlocked<true>(p, [&] {
            // The replay must cover exactly the stored bars. For example, a symbol holding 500
            // bars accepts only 500-row columns. The count is compared under the same exclusive
            // lock as the replay.
            mismatch = columns.size != p->core->bar_count(id);
            if (!mismatch) p->core->replay(id, columns, signals.interrupt());
        }))
        return nullptr;
    if (signals.raised()) return nullptr;  // still needs a replay
    if (mismatch) {
        PyErr_SetString(PyExc_ValueError, "replay needs exactly the bars of the symbol's history");
        return nullptr;
    }
    Py_RETURN_NONE;
}

// set_stats(stats (dim x 4: mean, std, min, max)): the universe's
// statistics; every window is cut again.
PyObject* shard_set_stats(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    PyObject* obj = nullptr;
    if (!PyArg_ParseTuple(args, "O:set_stats", &obj)) return nullptr;
    std::vector<DimStats> stats;
    try {
        // The expected size comes from dim and from whether the normalize mode uses index
        // statistics. The check runs before any lock is taken, and the vector is then moved into
        // the shard.
        if (!read_stats(obj, p->core->dim(), uses_index_stats(p->core->spec().normalize), stats)) return nullptr;
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
    if (!run_unlocked<true>(p, [&] { p->core->set_stats(std::move(stats)); })) return nullptr;
    // The windows are cut again with the new statistics, so symbols may now hold their own
    // fingerprints and their restored buffers can go.
    drop_unused_views(p);
    Py_RETURN_NONE;
}

// restore_stats(stats): statistics as saved, the fingerprints as they are.
PyObject* shard_restore_stats(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    PyObject* obj = nullptr;
    if (!PyArg_ParseTuple(args, "O:restore_stats", &obj)) return nullptr;
    std::vector<DimStats> stats;
    try {
        if (!read_stats(obj, p->core->dim(), uses_index_stats(p->core->spec().normalize), stats)) return nullptr;
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
    // Views are not dropped here, because the fingerprints, including any read in place, are left
    // as they are.
    if (!run_unlocked<true>(p, [&] { p->core->restore_stats(std::move(stats)); })) return nullptr;
    Py_RETURN_NONE;
}

// restore(id, ticks, rows (width x rows), positions, norms, fingerprints
// (count x dim, kept and read in place))
PyObject* shard_restore(PyObject* self, PyObject* args) noexcept {
    PyUniverseCore* p = as_universe(self);
    PyObject *id_obj, *ticks_obj, *rows_obj, *pos_obj, *norms_obj, *fp_obj;
    if (!PyArg_ParseTuple(args, "OOOOOO:restore", &id_obj, &ticks_obj, &rows_obj, &pos_obj, &norms_obj, &fp_obj))
        return nullptr;
    std::size_t id = 0;
    // allow_next lets a restore add the shard's next new symbol.
    if (!read_symbol(p, id_obj, id, true)) return nullptr;
    try {
        HeldBuffer ticks, rows, pos, norms;
        // Kept behind a unique_ptr because it moves into `views[id]` after the restore, and the
        // shard keeps reading the fingerprints from this buffer.
        auto fp = std::make_unique<HeldBuffer>();
        if (!ticks.acquire(ticks_obj, "ticks", HeldBuffer::Kind::I64, false) ||
            !rows.acquire(rows_obj, "rows", HeldBuffer::Kind::F64, false) ||
            !pos.acquire(pos_obj, "positions", HeldBuffer::Kind::I64, false) ||
            !norms.acquire(norms_obj, "norms", HeldBuffer::Kind::F64, false) ||
            !fp->acquire(fp_obj, "fingerprints", HeldBuffer::Kind::F64, false))
            return nullptr;
        const UniverseShard& core = *p->core;
        const std::size_t r = pos.size();
        // With r rows and window w there are r - w + 1 windows. For example, 100 rows and window
        // 20 give 81 fingerprints; fewer rows than the window give 0.
        const std::size_t count = r >= core.window() ? r - core.window() + 1 : 0;
        const bool cosine = core.spec().metric == Metric::Cosine;
        bool fits =
            rows.size() == r * core.width() && fp->size() == count * core.dim() && norms.size() == (cosine ? count : 0);
        // Positions must rise strictly and each must index into `ticks`. For example, 10 ticks
        // allow positions 0 to 9, such as 0, 3, 7.
        for (std::size_t i = 0; fits && i < r; ++i)
            fits = pos.i64()[i] >= 0 && static_cast<std::size_t>(pos.i64()[i]) < ticks.size() &&
                   (i == 0 || pos.i64()[i] > pos.i64()[i - 1]);
        if (!fits) {
            PyErr_SetString(PyExc_ValueError, "saved arrays do not fit this specification");
            return nullptr;
        }
        if (!run_unlocked<true>(p, [&] {
                RowColumns restored;
                restored.positions.assign(pos.i64(), pos.i64() + r);
                for (std::size_t k = 0; k < core.width(); ++k)
                    restored.columns.emplace_back(rows.f64() + k * r, rows.f64() + (k + 1) * r);
                // Ticks, rows and norms are copied into the shard, while the fingerprints are
                // passed by pointer and read in place from `fp`.
                p->core->restore(id, std::vector<std::int64_t>(ticks.i64(), ticks.i64() + ticks.size()),
                                 std::move(restored), std::vector<double>(norms.f64(), norms.f64() + norms.size()),
                                 fp->f64());
            }))
            return nullptr;
        // The resize comes before indexing, because `id` may equal the old count when this restore
        // added the symbol.
        p->views->resize(p->core->symbols());
        (*p->views)[id] = std::move(fp);
        Py_RETURN_NONE;
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
}

}  // namespace plenko::host

// AnalogCore's changes: fit, append, replay and restore.
#include <memory>
#include <utility>
#include <vector>

#include "host/analog/bars_arg.hpp"
#include "host/analog/core_object.hpp"
#include "host/common/signals.hpp"

namespace plenko::host {

// Once the core no longer reads the restored fingerprints in place, the held buffer is deleted and
// the instance's pointer reset. Later changes then skip it. The changes call this after
// run_unlocked returns, with the interpreter lock held.
void drop_unused_view(PyAnalogCore* self) {
    if (self->fingerprints != nullptr && !self->core->fingerprints_are_view()) {
        delete self->fingerprints;
        self->fingerprints = nullptr;
    }
}

bool arg_count(PyObject* args, Py_ssize_t want, const char* method) {
    const Py_ssize_t given = PyTuple_Size(args);
    if (given == want) return true;
    // For example, fit() given five arguments raises "AnalogCore.fit() takes 6 arguments (5
    // given)".
    PyErr_Format(PyExc_TypeError, "AnalogCore.%s() takes %zd arguments (%zd given)", method, want, given);
    return false;
}

// fit(time, open, high, low, close, volume|None)
PyObject* core_fit(PyObject* self, PyObject* args) noexcept {
    PyAnalogCore* p = as_core(self);
    BarsArg bars;
    // Arguments are read and checked with the interpreter lock held, before any lock is given up.
    // `bars` keeps the buffers held until the function returns, so `columns` stays valid through
    // the unlocked body.
    if (!arg_count(args, 6, "fit") || !bars.read(args, 0)) return nullptr;
    const CandleColumns columns = bars.columns();
    // Signals are checked with holds_gil false, because the body runs after the interpreter lock
    // is released.
    SignalCheck signals(/*holds_gil=*/false);
    if (!run_unlocked<true>(p, [&] { p->core->fit(columns, signals.interrupt()); })) return nullptr;
    if (signals.raised()) return nullptr;  // the core is half fit: its owner throws it away
    drop_unused_view(p);
    Py_RETURN_NONE;
}

// append(time, open, high, low, close, volume|None): newer bars.
PyObject* core_append(PyObject* self, PyObject* args) noexcept {
    PyAnalogCore* p = as_core(self);
    BarsArg bars;
    if (!arg_count(args, 6, "append") || !bars.read(args, 0)) return nullptr;
    const CandleColumns columns = bars.columns();
    bool cold = false;
    SignalCheck signals(/*holds_gil=*/false);
    if (!run_unlocked<true>(p, [&] {
            // needs_replay is read under the same exclusive lock as the append, so no other change
            // can slip between the check and the append. The Python error is raised only after
            // run_unlocked returns, once the interpreter lock is held again.
            cold = p->core->needs_replay();
            if (!cold) p->core->append(columns, signals.interrupt());
        }))
        return nullptr;
    if (signals.raised()) return nullptr;  // nothing appended; the indicators need a replay
    if (cold) {
        PyErr_SetString(PyExc_RuntimeError, "replay the history before appending to a restored index");
        return nullptr;
    }
    drop_unused_view(p);
    Py_RETURN_NONE;
}

// append_one(time, open, high, low, close, volume): one bar as numbers, the
// cheapest road for a live feed.
PyObject* core_append_one(PyObject* self, PyObject* args) noexcept {
    PyAnalogCore* p = as_core(self);
    long long time = 0;
    double open, high, low, close, volume;
    // "L" reads time as long long and "d" reads the prices. Unlike append, volume here must be a
    // number, not None.
    if (!PyArg_ParseTuple(args, "Lddddd:append_one", &time, &open, &high, &low, &close, &volume)) return nullptr;
    // `t` gives the int64 pointer a stable target. Every column points at a local here, with size
    // 1.
    const std::int64_t t = time;
    const CandleColumns columns{
        .size = 1, .time = &t, .open = &open, .high = &high, .low = &low, .close = &close, .volume = &volume};
    bool cold = false;
    if (!run_unlocked<true>(p, [&] {
            cold = p->core->needs_replay();
            // No interrupt is passed, because one bar gives no long loop to break.
            if (!cold) p->core->append(columns);
        }))
        return nullptr;
    if (cold) {
        PyErr_SetString(PyExc_RuntimeError, "replay the history before appending to a restored index");
        return nullptr;
    }
    drop_unused_view(p);
    Py_RETURN_NONE;
}

// replay(time, open, high, low, close, volume|None): the whole history of a
// restored index, for its indicators.
PyObject* core_replay(PyObject* self, PyObject* args) noexcept {
    PyAnalogCore* p = as_core(self);
    BarsArg bars;
    if (!arg_count(args, 6, "replay") || !bars.read(args, 0)) return nullptr;
    const CandleColumns columns = bars.columns();
    bool mismatch = false;
    SignalCheck signals(/*holds_gil=*/false);
    if (!run_unlocked<true>(p, [&] {
            // The bar count is compared under the lock against the history the index holds. A
            // replay with 99 bars against 100 stored is refused without touching the core.
            mismatch = columns.size != p->core->bar_count();
            if (!mismatch) p->core->replay(columns, signals.interrupt());
        }))
        return nullptr;
    if (signals.raised()) return nullptr;  // still needs a replay
    if (mismatch) {
        PyErr_SetString(PyExc_ValueError, "replay needs exactly the bars of the history");
        return nullptr;
    }
    Py_RETURN_NONE;
}

// restore(columns (width x rows, float64), positions (int64), bar_count,
//         stats (dim x 4 or empty), norms (float64, possibly empty),
//         fingerprints (count x dim float64, kept and read in place))
PyObject* core_restore(PyObject* self, PyObject* args) noexcept {
    PyAnalogCore* p = as_core(self);
    PyObject *cols_obj, *pos_obj, *stats_obj, *norms_obj, *fp_obj;
    // "K" converts bar_count with no overflow check.
    unsigned long long bar_count = 0;
    if (!PyArg_ParseTuple(args, "OOKOOO:restore", &cols_obj, &pos_obj, &bar_count, &stats_obj, &norms_obj, &fp_obj))
        return nullptr;
    HeldBuffer cols, pos, stats, norms;
    // The fingerprints buffer lives on the heap because, on success, it moves into the instance
    // and the core keeps reading it after this call returns.
    auto fp = std::make_unique<HeldBuffer>();
    if (!cols.acquire(cols_obj, "columns", HeldBuffer::Kind::F64, false) ||
        !pos.acquire(pos_obj, "positions", HeldBuffer::Kind::I64, false) ||
        !stats.acquire(stats_obj, "stats", HeldBuffer::Kind::F64, false) ||
        !norms.acquire(norms_obj, "norms", HeldBuffer::Kind::F64, false) ||
        !fp->acquire(fp_obj, "fingerprints", HeldBuffer::Kind::F64, false))
        return nullptr;
    AnalogCore& core = *p->core;
    const std::size_t rows = pos.size();
    // Each window of `window` rows ends on one row. For example, 100 rows with window 20 give 81
    // fingerprints, and fewer rows than a window give 0.
    const std::size_t count = rows >= core.window() ? rows - core.window() + 1 : 0;
    const bool cosine = core.spec().metric == Metric::Cosine;
    const bool with_stats = uses_index_stats(core.spec().normalize);
    // Each array must match the specification. Columns need width × rows values and fingerprints
    // need count × dim. Stats need four per dimension only when the normalization uses index
    // statistics. Norms need one per window only under cosine. The last position must fall before
    // bar_count.
    if (cols.size() != rows * core.width() || fp->size() != count * core.dim() ||
        stats.size() != (with_stats ? core.dim() * 4 : 0) || norms.size() != (cosine ? count : 0) ||
        (rows > 0 && static_cast<std::uint64_t>(pos.i64()[rows - 1]) >= bar_count)) {
        PyErr_SetString(PyExc_ValueError, "saved arrays do not fit this specification");
        return nullptr;
    }
    bool ok = run_unlocked<true>(p, [&] {
        RowColumns restored;
        restored.positions.assign(pos.i64(), pos.i64() + rows);
        for (std::size_t k = 0; k < core.width(); ++k)
            restored.columns.emplace_back(cols.f64() + k * rows, cols.f64() + (k + 1) * rows);
        std::vector<DimStats> st(with_stats ? core.dim() : 0);
        for (std::size_t j = 0; j < st.size(); ++j) {
            const double* s = stats.f64() + 4 * j;
            // The four values per dimension are read in the order export writes them: mean, std,
            // min, max.
            st[j] = DimStats{s[0], s[1], s[2], s[3]};
        }
        core.restore(std::move(restored), static_cast<std::size_t>(bar_count), std::move(st),
                     std::vector<double>(norms.f64(), norms.f64() + norms.size()), fp->f64());
    });
    if (!ok) return nullptr;
    // The old buffer is deleted only after the restore succeeded. If the restore fails, `fp` frees
    // the new buffer and the old one stays.
    delete p->fingerprints;
    p->fingerprints = fp.release();
    Py_RETURN_NONE;
}

}  // namespace plenko::host

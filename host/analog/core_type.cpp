#include "host/analog/core_type.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/analog/bars_arg.hpp"
#include "host/common/buffer.hpp"
#include "host/common/raise.hpp"
#include "plenko-core/analog/analog_core.hpp"

namespace plenko::host {

namespace {

constexpr const char* kClassDoc =
    "AnalogCore(features, window, normalize, metric)\n--\n\n"
    "The native analog index behind tarsel_plenko.AnalogIndex (use that class).\n"
    "Bars go in as int64 and float64 arrays; every call releases the\n"
    "interpreter lock while the engine works.";

struct PyAnalogCore {
    PyObject_HEAD
    AnalogCore* core;          // owned
    std::shared_mutex* lock;   // searches share it, changes take it alone
    HeldBuffer* fingerprints;  // the restored fingerprints while the core reads them in place
};

PyAnalogCore* as_core(PyObject* self) { return reinterpret_cast<PyAnalogCore*>(self); }

// What a body run without the interpreter lock failed with.
enum class Failure { None, NoMemory, Internal };

// Runs body() without the interpreter lock, holding the instance's lock
// (exclusively for a change). The lock is taken only after the interpreter
// lock is let go, so a thread waiting for it never blocks one that needs the
// interpreter lock to finish. False with a Python exception set when the
// body threw.
template <bool Exclusive, class Body>
bool run_unlocked(PyAnalogCore* self, Body&& body) {
    Failure failure = Failure::None;
    std::string what;
    Py_BEGIN_ALLOW_THREADS;
    try {
        if constexpr (Exclusive) {
            std::unique_lock guard(*self->lock);
            body();
        } else {
            std::shared_lock guard(*self->lock);
            body();
        }
    } catch (const std::bad_alloc&) {
        failure = Failure::NoMemory;
    } catch (const std::exception& e) {
        failure = Failure::Internal;
        what = e.what();
    } catch (...) {
        failure = Failure::Internal;
        what = "unknown C++ exception";
    }
    Py_END_ALLOW_THREADS;
    if (failure == Failure::NoMemory) PyErr_NoMemory();
    if (failure == Failure::Internal) raise_text(PyExc_RuntimeError, "internal error in the analog index: " + what);
    return failure == Failure::None;
}

// Once a change has copied restored fingerprints into memory of its own,
// the file view they came from is let go.
void drop_unused_view(PyAnalogCore* self) {
    if (self->fingerprints != nullptr && !self->core->fingerprints_are_view()) {
        delete self->fingerprints;
        self->fingerprints = nullptr;
    }
}

PyObject* core_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) noexcept {
    PyObject *features_obj, *normalize_obj, *metric_obj;
    unsigned long long window = 0;
    static const char* keywords[] = {"features", "window", "normalize", "metric", nullptr};
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OKOO:AnalogCore", const_cast<char**>(keywords), &features_obj,
                                     &window, &normalize_obj, &metric_obj))
        return nullptr;
    try {
        FingerprintSpec spec;
        spec.window = window;
        if (!read_features(features_obj, spec.features) || !read_normalize(normalize_obj, spec.normalize) ||
            !read_metric(metric_obj, spec.metric))
            return nullptr;
        auto created = AnalogCore::create(std::move(spec));
        if (!created) {
            raise_value_error(created.error().display());
            return nullptr;
        }
        auto core = std::make_unique<AnalogCore>(std::move(*created));
        auto lock = std::make_unique<std::shared_mutex>();
        auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
        PyObject* self = alloc(type, 0);
        if (self == nullptr) return nullptr;
        as_core(self)->core = core.release();
        as_core(self)->lock = lock.release();
        as_core(self)->fingerprints = nullptr;
        return self;
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
}

void core_dealloc(PyObject* self) noexcept {
    PyTypeObject* type = Py_TYPE(self);
    PyAnalogCore* p = as_core(self);
    delete p->core;
    delete p->lock;
    delete p->fingerprints;
    auto free_fn = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
    free_fn(self);
    Py_DecRef(reinterpret_cast<PyObject*>(type));
}

// ---- arguments -------------------------------------------------------------

bool arg_count(PyObject* args, Py_ssize_t want, const char* method) {
    const Py_ssize_t given = PyTuple_Size(args);
    if (given == want) return true;
    PyErr_Format(PyExc_TypeError, "AnalogCore.%s() takes %zd arguments (%zd given)", method, want, given);
    return false;
}

// Bar positions and counts cross as Python ints.
PyObject* size_or_none(const std::optional<std::size_t>& v) {
    if (!v) Py_RETURN_NONE;
    return PyLong_FromSize_t(*v);
}

// ---- changes -------------------------------------------------------------------

// fit(time, open, high, low, close, volume|None)
PyObject* core_fit(PyObject* self, PyObject* args) noexcept {
    PyAnalogCore* p = as_core(self);
    BarsArg bars;
    if (!arg_count(args, 6, "fit") || !bars.read(args, 0)) return nullptr;
    const CandleColumns columns = bars.columns();
    if (!run_unlocked<true>(p, [&] { p->core->fit(columns); })) return nullptr;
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
    if (!run_unlocked<true>(p, [&] {
            cold = p->core->needs_replay();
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

// append_one(time, open, high, low, close, volume): one bar as numbers, the
// cheapest road for a live feed.
PyObject* core_append_one(PyObject* self, PyObject* args) noexcept {
    PyAnalogCore* p = as_core(self);
    long long time = 0;
    double open, high, low, close, volume;
    if (!PyArg_ParseTuple(args, "Lddddd:append_one", &time, &open, &high, &low, &close, &volume)) return nullptr;
    const std::int64_t t = time;
    const CandleColumns columns{
        .size = 1, .time = &t, .open = &open, .high = &high, .low = &low, .close = &close, .volume = &volume};
    bool cold = false;
    if (!run_unlocked<true>(p, [&] {
            cold = p->core->needs_replay();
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
    if (!run_unlocked<true>(p, [&] {
            mismatch = columns.size != p->core->bar_count();
            if (!mismatch) p->core->replay(columns);
        }))
        return nullptr;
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
    unsigned long long bar_count = 0;
    if (!PyArg_ParseTuple(args, "OOKOOO:restore", &cols_obj, &pos_obj, &bar_count, &stats_obj, &norms_obj, &fp_obj))
        return nullptr;
    HeldBuffer cols, pos, stats, norms;
    auto fp = std::make_unique<HeldBuffer>();
    if (!cols.acquire(cols_obj, "columns", HeldBuffer::Kind::F64, false) ||
        !pos.acquire(pos_obj, "positions", HeldBuffer::Kind::I64, false) ||
        !stats.acquire(stats_obj, "stats", HeldBuffer::Kind::F64, false) ||
        !norms.acquire(norms_obj, "norms", HeldBuffer::Kind::F64, false) ||
        !fp->acquire(fp_obj, "fingerprints", HeldBuffer::Kind::F64, false))
        return nullptr;
    AnalogCore& core = *p->core;
    const std::size_t rows = pos.size();
    const std::size_t count = rows >= core.window() ? rows - core.window() + 1 : 0;
    const bool cosine = core.spec().metric == Metric::Cosine;
    const bool with_stats = uses_index_stats(core.spec().normalize);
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
            st[j] = DimStats{s[0], s[1], s[2], s[3]};
        }
        core.restore(std::move(restored), static_cast<std::size_t>(bar_count), std::move(st),
                     std::vector<double>(norms.f64(), norms.f64() + norms.size()), fp->f64());
    });
    if (!ok) return nullptr;
    delete p->fingerprints;
    p->fingerprints = fp.release();
    Py_RETURN_NONE;
}

// ---- reading -------------------------------------------------------------------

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
        for (std::size_t k = 0; k < core.width(); ++k)
            std::copy_n(rows.columns[k].data(), r, cols.f64_mut() + k * r);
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
    if (q.values.empty()) return Py_BuildValue("(nnn)", static_cast<Py_ssize_t>(q.usable), Py_ssize_t{-1}, Py_ssize_t{-1});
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
    if (!PyArg_ParseTuple(args, "OOOKLOOOOO:search", &raw_obj, &stored_obj, &last_obj, &k, &spacing, &oi_obj,
                          &os_obj, &oe_obj, &ost_obj, &oc_obj))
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
    if (last.size() != q || (raw.size() != q * dim && raw.size() != 0) || out_count.size() != q || out_index.size() != q * k ||
        out_sim.size() != q * k || out_end.size() != q * k || out_start.size() != q * k) {
        PyErr_SetString(PyExc_ValueError, "search arrays of mismatched sizes");
        return nullptr;
    }
    if (!refresh_if_stale(p)) return nullptr;
    bool bad_stored = false;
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
        const auto hits = core.search(queries);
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
    if (!ok) return nullptr;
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

// ---- attributes ------------------------------------------------------------------

template <std::size_t (AnalogCore::*Get)() const>
PyObject* size_getter(PyObject* self, void*) noexcept {
    PyAnalogCore* p = as_core(self);
    std::size_t v = 0;
    if (!run_unlocked<false>(p, [&] { v = (p->core->*Get)(); })) return nullptr;
    return PyLong_FromSize_t(v);
}

PyObject* needs_replay_getter(PyObject* self, void*) noexcept {
    PyAnalogCore* p = as_core(self);
    bool v = false;
    if (!run_unlocked<false>(p, [&] { v = p->core->needs_replay(); })) return nullptr;
    return PyBool_FromLong(v);
}

PyObject* core_reduce(PyObject*, PyObject*) noexcept {
    PyErr_SetString(PyExc_TypeError, "cannot pickle 'AnalogCore' object; use AnalogIndex.save");
    return nullptr;
}

PyGetSetDef kGetSet[] = {
    {"dim", size_getter<&AnalogCore::dim>, nullptr, "Values per fingerprint: features x window.", nullptr},
    {"width", size_getter<&AnalogCore::width>, nullptr, "Number of features.", nullptr},
    {"window", size_getter<&AnalogCore::window>, nullptr, "Bars (usable rows) per window.", nullptr},
    {"bars_needed", size_getter<&AnalogCore::bars_needed>, nullptr,
     "The longest warm-up + window - 1: the fewest bars that can give a window.", nullptr},
    {"count", size_getter<&AnalogCore::count>, nullptr, "Stored fingerprints.", nullptr},
    {"bar_count", size_getter<&AnalogCore::bar_count>, nullptr, "Bars fed since the fit.", nullptr},
    {"needs_replay", needs_replay_getter, nullptr, "Restored, indicators not yet fed the history.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef kMethods[] = {
    {"fit", core_fit, METH_VARARGS, "fit(time, open, high, low, close, volume)\n--\n\nReplaces the history."},
    {"append", core_append, METH_VARARGS,
     "append(time, open, high, low, close, volume)\n--\n\nAdds newer bars, indicators carrying on."},
    {"append_one", core_append_one, METH_VARARGS,
     "append_one(time, open, high, low, close, volume)\n--\n\nAdds one newer bar given as numbers."},
    {"replay", core_replay, METH_VARARGS,
     "replay(time, open, high, low, close, volume)\n--\n\nFeeds a restored index's history to its indicators."},
    {"restore", core_restore, METH_VARARGS,
     "restore(columns, positions, bar_count, stats, norms, fingerprints)\n--\n\nTakes saved state back."},
    {"export", core_export, METH_VARARGS,
     "export(columns, positions, stats, norms, fingerprints)\n--\n\nCopies the state out."},
    {"sizes", core_sizes, METH_NOARGS, "sizes()\n--\n\n(rows, stats entries, norms, fingerprints)."},
    {"raw_query", core_raw_query, METH_VARARGS,
     "raw_query(time, open, high, low, close, volume, out)\n--\n\nThe query fingerprint of a run of bars."},
    {"search", core_search, METH_VARARGS,
     "search(raw, stored, last_end, k, spacing, out_index, out_sim, out_end, out_start, out_count)\n--\n\n"
     "Ranks the stored windows for several queries in one scan."},
    {"ending_at", core_ending_at, METH_O, "ending_at(position)\n--\n\nThe window ending at a bar, or None."},
    {"window_bars", core_window_bars, METH_O, "window_bars(n)\n--\n\n(first bar, last bar) of window n."},
    {"ending_through", core_ending_through, METH_O,
     "ending_through(position)\n--\n\nHow many windows end at or before a bar."},
    {"positions", core_positions, METH_VARARGS,
     "positions(out_end, out_start)\n--\n\nEnd and start bar of the first len(out_end) windows."},
    {"__reduce__", core_reduce, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot kSlots[] = {
    {Py_tp_doc, const_cast<char*>(kClassDoc)},
    {Py_tp_new, reinterpret_cast<void*>(core_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(core_dealloc)},
    {Py_tp_methods, kMethods},
    {Py_tp_getset, kGetSet},
    {0, nullptr},
};

PyType_Spec kSpec = {
    "tarsel_plenko._analog.AnalogCore",
    static_cast<int>(sizeof(PyAnalogCore)),
    0,
    Py_TPFLAGS_DEFAULT,
    kSlots,
};

}  // namespace

PyObject* make_analog_core_type(PyObject* module) {
    return PyType_FromModuleAndSpec(module, &kSpec, nullptr);
}

}  // namespace plenko::host

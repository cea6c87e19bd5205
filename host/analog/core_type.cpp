/*
 * Turns kSpec into the Python class AnalogCore. core_new converts the constructor arguments into a
 * FingerprintSpec, builds the engine with AnalogCore::create and gives the new instance its own
 * engine and shared_mutex. core_dealloc deletes both, along with any fingerprints buffer. The
 * attributes in kGetSet are read-only and read the engine inside run_unlocked, while kMethods and
 * kSlots supply the rest of the Python interface.
 */
#include "host/analog/core_type.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/analog/bars_arg.hpp"
#include "host/analog/core_object.hpp"

namespace plenko::host {

namespace {

// The first line and the "--" separator form the text signature that Python's inspect module reads
// for the constructor. Only the text after the separator is shown as the docstring.
constexpr const char* kClassDoc =
    "AnalogCore(features, window, normalize, metric)\n--\n\n"
    "The native analog index behind tarsel_plenko.AnalogIndex (use that class).\n"
    "Bars go in as int64 and float64 arrays; every call releases the\n"
    "interpreter lock while the engine works.";

// Every argument is converted and the engine created before any Python object is allocated, so a
// refused argument returns nullptr with nothing to undo.
PyObject* core_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) noexcept {
    PyObject *features_obj, *normalize_obj, *metric_obj;
    unsigned long long window = 0;
    static const char* keywords[] = {"features", "window", "normalize", "metric", nullptr};
    // The K format stores window as an unsigned long long without a range check. The other three
    // arguments stay as objects for the readers below.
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
        // create refuses a spec it cannot use, and its error text becomes the ValueError message.
        if (!created) {
            raise_value_error(created.error().display());
            return nullptr;
        }
        // The engine and the lock stay owned by unique_ptrs until allocation succeeds, so if alloc
        // returns null both are freed on return.
        auto core = std::make_unique<AnalogCore>(std::move(*created));
        auto lock = std::make_unique<std::shared_mutex>();
        auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
        PyObject* self = alloc(type, 0);
        if (self == nullptr) return nullptr;
        as_core(self)->core = core.release();
        as_core(self)->lock = lock.release();
        // core_dealloc deletes whatever this pointer holds, so it has to start out null.
        as_core(self)->fingerprints = nullptr;
        return self;
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
}

// Deletes the three owned objects (deleting a null fingerprints pointer does nothing) and frees
// the instance through the tp_free slot. It then drops the reference that each instance of a heap
// type holds on its type.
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

// ---- attributes ------------------------------------------------------------------

template <std::size_t (AnalogCore::*Get)() const>
PyObject* size_getter(PyObject* self, void*) noexcept {
    // One getter serves every size attribute. Get is an AnalogCore member function fixed at
    // compile time and called inside run_unlocked; a false result there returns nullptr.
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

// Makes pickle and copy raise TypeError pointing to AnalogIndex.save instead of reducing an object
// that holds raw native pointers.
PyObject* core_reduce(PyObject*, PyObject*) noexcept {
    PyErr_SetString(PyExc_TypeError, "cannot pickle 'AnalogCore' object; use AnalogIndex.save");
    return nullptr;
}

// Every entry has a null setter, so each attribute is read-only. The table ends with the all-null
// sentinel.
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

// METH_VARARGS entries take an argument tuple, METH_O entries a single object and METH_NOARGS
// entries nothing.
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

// The flags leave out Py_TPFLAGS_BASETYPE, so Python code cannot subclass the class.
PyType_Spec kSpec = {
    "tarsel_plenko._analog.AnalogCore", static_cast<int>(sizeof(PyAnalogCore)), 0, Py_TPFLAGS_DEFAULT, kSlots,
};

}  // namespace

// Ties the new heap type to the given module; the result is a new reference or nullptr.
PyObject* make_analog_core_type(PyObject* module) { return PyType_FromModuleAndSpec(module, &kSpec, nullptr); }

}  // namespace plenko::host

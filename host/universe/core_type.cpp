// The UniverseCore type: construction, attributes and the method table.
#include "host/universe/core_type.hpp"

#include <memory>
#include <new>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "host/analog/bars_arg.hpp"
#include "host/universe/core_object.hpp"
#include "plenko-core/search/worker_pool.hpp"
#include "plenko-core/universe/exact_sum.hpp"

namespace plenko::host {

namespace {

// Defines the Python type UniverseCore, a heap type built from a spec, whose object owns one
// UniverseShard, a shared_mutex and a vector of held buffers. core_new parses and checks the
// fingerprint spec, creates the shard, and only then allocates the Python object and hands it the
// three pointers; core_dealloc deletes them in a fixed order. The read-only attributes call shard
// size accessors through run_unlocked, and the methods are the shard_ functions bound by name.
// make_universe_core_type builds the type for the module to add.
constexpr const char* kClassDoc =
    "UniverseCore(features, window, normalize, metric)\n--\n\n"
    "One shard of tarsel_plenko.UniverseIndex (use that class): several\n"
    "symbols' windows, searched together. Every call releases the interpreter\n"
    "lock while the engine works.";

// Validation and shard creation come before the Python object exists, so a bad argument never
// leaves a half-built object to deallocate.
PyObject* core_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) noexcept {
    PyObject *features_obj, *normalize_obj, *metric_obj;
    unsigned long long window = 0;
    static const char* keywords[] = {"features", "window", "normalize", "metric", nullptr};
    // "OKOO" takes window as an unsigned long long; the other three arguments stay as borrowed
    // objects for the read_ helpers to convert.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OKOO:UniverseCore", const_cast<char**>(keywords), &features_obj,
                                     &window, &normalize_obj, &metric_obj))
        return nullptr;
    // Only std::bad_alloc is caught here, and it becomes a MemoryError; nothing else escapes
    // through the noexcept boundary by this path.
    try {
        FingerprintSpec spec;
        spec.window = window;
        if (!read_features(features_obj, spec.features) || !read_normalize(normalize_obj, spec.normalize) ||
            !read_metric(metric_obj, spec.metric))
            return nullptr;
        // create returns either a shard or an error; the error's display text becomes the
        // ValueError message.
        auto created = UniverseShard::create(std::move(spec));
        if (!created) {
            raise_value_error(created.error().display());
            return nullptr;
        }
        // Every owned part is held in a unique_ptr until alloc succeeds, so a throw or a failed
        // allocation frees whatever was already built.
        auto core = std::make_unique<UniverseShard>(std::move(*created));
        auto lock = std::make_unique<std::shared_mutex>();
        auto views = std::make_unique<std::vector<std::unique_ptr<HeldBuffer>>>();
        // The slot is read through PyType_GetSlot, as tp_free is in dealloc, rather than through
        // the type's fields.
        auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
        PyObject* self = alloc(type, 0);
        // On failure the unique_ptrs still own core, lock and views and free them as the function
        // returns.
        if (self == nullptr) return nullptr;
        as_universe(self)->core = core.release();
        as_universe(self)->lock = lock.release();
        as_universe(self)->views = views.release();
        return self;
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
}

// Runs once per object; the pointers were all set by core_new before the object was handed out.
void core_dealloc(PyObject* self) noexcept {
    PyTypeObject* type = Py_TYPE(self);
    PyUniverseCore* p = as_universe(self);
    delete p->core;  // before the views it may read
    delete p->views;
    delete p->lock;
    auto free_fn = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
    free_fn(self);
    // Instances of a heap type hold a reference to their type, so this drops it after the memory
    // is freed.
    Py_DecRef(reinterpret_cast<PyObject*>(type));
}

// One getter per size accessor, chosen by the member-function pointer; kGetSet instantiates it for
// dim, width, window, bars_needed and symbols.
template <std::size_t (UniverseShard::*Get)() const>
PyObject* size_getter(PyObject* self, void*) noexcept {
    PyUniverseCore* p = as_universe(self);
    std::size_t v = 0;
    // A false result from run_unlocked makes the getter return nullptr instead of a value.
    if (!run_unlocked<false>(p, [&] { v = (p->core->*Get)(); })) return nullptr;
    return PyLong_FromSize_t(v);
}

PyObject* stale_getter(PyObject* self, void*) noexcept {
    PyUniverseCore* p = as_universe(self);
    bool v = false;
    if (!run_unlocked<false>(p, [&] { v = p->core->stale(); })) return nullptr;
    return PyBool_FromLong(v);
}

// Pickling an object of this type always fails with TypeError.
PyObject* core_reduce(PyObject*, PyObject*) noexcept {
    PyErr_SetString(PyExc_TypeError, "cannot pickle 'UniverseCore' object; the shard pickles its state");
    return nullptr;
}

// Every entry has a null setter, so these attributes are read-only; the last entry is the required
// all-null end marker.
PyGetSetDef kGetSet[] = {
    {"dim", size_getter<&UniverseShard::dim>, nullptr, "Values per fingerprint: features x window.", nullptr},
    {"width", size_getter<&UniverseShard::width>, nullptr, "Number of features.", nullptr},
    {"window", size_getter<&UniverseShard::window>, nullptr, "Bars (usable rows) per window.", nullptr},
    {"bars_needed", size_getter<&UniverseShard::bars_needed>, nullptr,
     "The longest warm-up + window - 1: the fewest bars that can give a window.", nullptr},
    {"symbols", size_getter<&UniverseShard::symbols>, nullptr, "Symbols held.", nullptr},
    {"stale", stale_getter, nullptr, "Windows wait for the universe's statistics.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Docstrings of the form "name(args)\n--\n\n" give Python the call signature; the table ends with
// an all-null entry.
PyMethodDef kMethods[] = {
    {"fit", shard_fit, METH_VARARGS,
     "fit([(id, ticks, time, open, high, low, close, volume), ...])\n--\n\nFits symbols, side by side."},
    {"append", shard_append, METH_VARARGS,
     "append(id, ticks, time, open, high, low, close, volume)\n--\n\nNewer bars for one symbol."},
    {"needs_replay", shard_needs_replay, METH_O, "needs_replay(id)\n--\n\nRestored, indicators not yet fed."},
    {"replay", shard_replay, METH_VARARGS,
     "replay(id, time, open, high, low, close, volume)\n--\n\nFeeds a restored symbol's history to its indicators."},
    {"sums", shard_sums, METH_VARARGS, "sums(limbs, specials, min, max)\n--\n\nExact sums per dimension; windows."},
    {"square_sums", shard_square_sums, METH_VARARGS,
     "square_sums(mean, limbs, specials)\n--\n\nExact sums of squared deviations per dimension."},
    {"set_stats", shard_set_stats, METH_VARARGS, "set_stats(stats)\n--\n\nThe universe's statistics; cuts again."},
    {"restore_stats", shard_restore_stats, METH_VARARGS, "restore_stats(stats)\n--\n\nStatistics as saved."},
    {"stats", shard_stats, METH_VARARGS, "stats(out)\n--\n\nThe statistics in force (dim x 4)."},
    {"restore", shard_restore, METH_VARARGS,
     "restore(id, ticks, rows, positions, norms, fingerprints)\n--\n\nA symbol back as saved."},
    {"normalize", shard_normalize, METH_VARARGS, "normalize(values)\n--\n\nA raw query rescaled in place."},
    {"raw_query", shard_raw_query, METH_VARARGS,
     "raw_query(time, open, high, low, close, volume, out)\n--\n\nThe query fingerprint of a run of bars."},
    {"search", shard_search, METH_VARARGS, "search(...)\n--\n\nThe shard's best k distinct episodes."},
    {"sizes", shard_sizes, METH_O, "sizes(id)\n--\n\n(rows, windows, bars) of a symbol."},
    {"export", shard_export, METH_VARARGS,
     "export(id, rows, positions, norms, fingerprints)\n--\n\nCopies a symbol's state out."},
    {"ending_at", shard_ending_at, METH_VARARGS,
     "ending_at(id, positions, out)\n--\n\nThe window ending at each position, -1 for none."},
    {"fingerprint", shard_fingerprint, METH_VARARGS, "fingerprint(id, n, out)\n--\n\nA stored fingerprint."},
    {"end_positions", shard_end_positions, METH_VARARGS,
     "end_positions(id, out_end, out_start)\n--\n\nEnd and start bars of a symbol's first windows."},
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

// Item size 0 and only the default flags: objects are fixed-size, and without Py_TPFLAGS_BASETYPE
// the type cannot be subclassed.
PyType_Spec kSpec = {
    "tarsel_plenko._universe.UniverseCore",
    static_cast<int>(sizeof(PyUniverseCore)),
    0,
    Py_TPFLAGS_DEFAULT,
    kSlots,
};

}  // namespace

// Returns a new reference or nullptr with an exception set; module_exec adds it under the name
// UniverseCore.
PyObject* make_universe_core_type(PyObject* module) { return PyType_FromModuleAndSpec(module, &kSpec, nullptr); }

}  // namespace plenko::host

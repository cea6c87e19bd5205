// Test-only probes. None of this is part of the public surface; the names
// start with an underscore and tests/ is their only user.

#include "host/testing/probes.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "factory/factory.hpp"
#include "factory/param_readers.hpp"
#include "host/common/guarded.hpp"
#include "host/common/python_text.hpp"
#include "host/common/raise.hpp"
#include "host/indicators/values.hpp"
#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/wilder_smoothing.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/adapters.hpp"
#include "indicators/core/bar_context.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/validate_candle.hpp"

namespace plenko::host {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// PyTuple_SetItem steals each float; if one cannot be made, the partly filled tuple is released
// and null returned with the exception set.
PyObject* tuple_of(std::span<const double> xs) {
    PyObject* t = PyTuple_New(static_cast<Py_ssize_t>(xs.size()));
    if (t == nullptr) return nullptr;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        PyObject* f = PyFloat_FromDouble(xs[i]);
        if (f == nullptr) {
            Py_DECREF(t);
            return nullptr;
        }
        PyTuple_SetItem(t, static_cast<Py_ssize_t>(i), f);
    }
    return t;
}

// Appends `item` (a new reference) to `list`; false on failure.
bool append(PyObject* list, PyObject* item) {
    // A null item means its creator already failed with an exception set; in either case the
    // caller's reference is consumed, so callers pass freshly built objects straight in.
    if (item == nullptr) return false;
    const int rc = PyList_Append(list, item);
    Py_DECREF(item);
    return rc == 0;
}

// ---- building blocks -------------------------------------------------------

// _blocks_probe(block, args, values) -> list, one entry per value.
PyObject* blocks_probe(PyObject*, PyObject* args) {
    // Runs one building block named by block over values; args[0] is the window length, and
    // args[1] is the quantile's p and unused by the other blocks.
    PyObject *block_obj, *args_obj, *values_obj;
    if (!PyArg_ParseTuple(args, "OOO:_blocks_probe", &block_obj, &args_obj, &values_obj)) return nullptr;
    return guarded([&]() -> PyObject* {
        std::string block;
        std::vector<double> a, xs;
        if (!utf8_of(block_obj, "block", block) || !doubles_of(args_obj, "args", a) ||
            !doubles_of(values_obj, "values", xs)) {
            return nullptr;
        }
        if (a.empty()) {
            PyErr_SetString(PyExc_ValueError, "args must start with the window length");
            return nullptr;
        }
        const std::size_t n = clamp_to_count(a[0]);
        PyObject* out = PyList_New(0);
        if (out == nullptr) return nullptr;
        // An empty optional becomes None, so the 0.0 fallback never reaches Python.
        auto opt = [](std::optional<double> v) { return optional_float(v.has_value(), v.value_or(0.0)); };
        // Once an append fails, ok stays false and && skips the later appends, though the block
        // still receives every value; out is then released below.
        bool ok = true;
        if (block == "sma") {
            SimpleAverage core(n);
            for (double x : xs) ok = ok && append(out, opt(core.update(x)));
        } else if (block == "ema") {
            ExponentialAverage core(n);
            for (double x : xs) ok = ok && append(out, opt(core.update(x)));
        } else if (block == "wilder") {
            WilderSmoothing core(n);
            for (double x : xs) ok = ok && append(out, opt(core.update(x)));
        } else if (block == "variance") {
            ShiftedMoments<2> core(n);
            for (double x : xs) {
                core.push(x);
                // Until the window is full each entry is None; afterwards it is the tuple (mean,
                // variance, std_dev).
                if (!core.full()) {
                    ok = ok && append(out, optional_float(false, 0.0));
                } else {
                    const double row[] = {core.mean(), core.variance(), core.std_dev()};
                    ok = ok && append(out, tuple_of(row));
                }
            }
        } else if (block == "median" || block == "quantile") {
            // With only the window length given, p is NaN; it is read only by the quantile branch.
            const double p = a.size() > 1 ? a[1] : kNaN;
            SortedWindow w(n);
            for (double x : xs) {
                w.update(x);
                const bool median = block == "median";
                // Both branches give None until the window is full, then one number per value.
                ok = ok && append(out, optional_float(w.full(), median ? w.median() : w.quantile(p)));
            }
        } else if (block == "sorted") {
            SortedWindow w(n);
            for (double x : xs) {
                w.update(x);
                // Each entry pairs the window's sorted contents with reserved(); a null from
                // either part makes the built value null, which append reports as a failure.
                PyObject* pair = Py_BuildValue("(NN)", tuple_of(w.sorted()), PyLong_FromSize_t(w.reserved()));
                ok = ok && append(out, pair);
            }
        } else if (block == "ring") {
            RingWindow<double> ring(n);
            std::vector<double> contents;
            for (double x : xs) {
                // Each entry is (the optional that push returned, or None; the ring's contents as
                // for_each visits them; reserved()), so a test sees what every push gave back and
                // what stays in the ring.
                const auto gone = ring.push(x);
                contents.clear();
                ring.for_each([&](double v) { contents.push_back(v); });
                PyObject* entry =
                    Py_BuildValue("(NNN)", opt(gone), tuple_of(contents), PyLong_FromSize_t(ring.reserved()));
                ok = ok && append(out, entry);
            }
        } else {
            // An unknown block name releases the empty list and raises ValueError naming the
            // block.
            Py_DECREF(out);
            PyErr_Format(PyExc_ValueError, "unknown block %s", block.c_str());
            return nullptr;
        }
        if (!ok) {
            Py_DECREF(out);
            return nullptr;
        }
        return out;
    });
}

PyObject* midpoint_probe(PyObject*, PyObject* args) {
    double a = 0.0, b = 0.0;
    if (!PyArg_ParseTuple(args, "dd:_midpoint", &a, &b)) return nullptr;
    // Passes two doubles parsed with "d" straight to safe_midpoint.
    return PyFloat_FromDouble(safe_midpoint(a, b));
}

PyObject* check_period_probe(PyObject*, PyObject* arg) {
    const std::size_t n = PyLong_AsSize_t(arg);
    // PyLong_AsSize_t signals failure as (size_t)-1 with an error set, which covers negative ints
    // and non-ints.
    if (n == static_cast<std::size_t>(-1) && PyErr_Occurred()) return nullptr;
    return guarded([&]() -> PyObject* {
        const auto r = check_period(n);
        // A rejected length returns its error text instead of raising, so tests can compare
        // messages.
        if (r) Py_RETURN_NONE;
        return str_from(r.error().text());
    });
}

PyObject* validate_candle_probe(PyObject*, PyObject* args) {
    Candle c;
    // All five fields are required as floats; a valid candle gives None, an invalid one the
    // validator's error text.
    if (!PyArg_ParseTuple(args, "ddddd:_validate_candle", &c.open, &c.high, &c.low, &c.close, &c.volume)) {
        return nullptr;
    }
    return guarded([&]() -> PyObject* {
        const auto r = validate_candle(c);
        if (r) Py_RETURN_NONE;
        return str_from(r.error().text());
    });
}

// ---- factory ---------------------------------------------------------------

bool reader_of(const std::string& s, ParamKind& out) {
    // A reader is named by matching param_kind_name of F64, Usize, I32 and U32 in turn; any other
    // string is a ValueError.
    for (ParamKind k : {ParamKind::F64, ParamKind::Usize, ParamKind::I32, ParamKind::U32}) {
        if (s == param_kind_name(k)) {
            out = k;
            return true;
        }
    }
    PyErr_Format(PyExc_ValueError, "unknown reader %s", s.c_str());
    return false;
}

// _read_param(reader, params, index, name) -> the value, or ValueError.
PyObject* read_param_probe(PyObject*, PyObject* args) {
    PyObject *reader_obj, *params_obj, *name_obj;
    Py_ssize_t index = 0;
    if (!PyArg_ParseTuple(args, "OOnO:_read_param", &reader_obj, &params_obj, &index, &name_obj)) return nullptr;
    return guarded([&]() -> PyObject* {
        std::string reader, name;
        std::vector<double> params;
        ParamKind kind{};
        // The short-circuit reports the first bad argument only; "n" accepts negative indices, so
        // the sign is checked separately below.
        if (!utf8_of(reader_obj, "reader", reader) || !reader_of(reader, kind) ||
            !doubles_of(params_obj, "params", params) || !utf8_of(name_obj, "name", name)) {
            return nullptr;
        }
        if (index < 0) {
            PyErr_SetString(PyExc_ValueError, "index must not be negative");
            return nullptr;
        }
        const auto i = static_cast<std::size_t>(index);
        auto fail = [](const FactoryError& e) -> PyObject* {
            raise_value_error(e.text());
            return nullptr;
        };
        // Each reader's error becomes a ValueError with the factory's text; the final None is
        // reached only for a kind outside these four cases.
        switch (kind) {
            case ParamKind::F64: {
                auto v = param_f64(params, i, name);
                return v ? PyFloat_FromDouble(*v) : fail(v.error());
            }
            case ParamKind::Usize: {
                auto v = param_usize(params, i, name);
                return v ? PyLong_FromSize_t(*v) : fail(v.error());
            }
            case ParamKind::I32: {
                auto v = param_i32(params, i, name);
                return v ? PyLong_FromLong(*v) : fail(v.error());
            }
            case ParamKind::U32: {
                auto v = param_u32(params, i, name);
                return v ? PyLong_FromUnsignedLong(*v) : fail(v.error());
            }
        }
        Py_RETURN_NONE;
    });
}

BuildResult always_rejects(const ParamValues&) {
    // The error text from this constructor marks that build_from_row got past every parameter
    // read.
    return unexpected(IndicatorError::invalid_period("probe constructor ran"));
}

// _probe_build(readers, params): runs the factory's read-then-construct path
// on a row whose constructor always fails, so the error tells whether every
// read happened before the constructor.
PyObject* probe_build(PyObject*, PyObject* args) {
    PyObject *readers_obj, *params_obj;
    if (!PyArg_ParseTuple(args, "OO:_probe_build", &readers_obj, &params_obj)) return nullptr;
    return guarded([&]() -> PyObject* {
        // Only name, build and params are set on this row; every other field keeps its default.
        IndicatorRow row;
        row.name = "Probe";
        row.build = &always_rejects;
        const Py_ssize_t count = PySequence_Size(readers_obj);
        if (count < 0) return nullptr;
        for (Py_ssize_t i = 0; i < count; ++i) {
            PyObject* item = PySequence_GetItem(readers_obj, i);
            if (item == nullptr) return nullptr;
            std::string s;
            ParamKind k{};
            // Each reader string is released before any early return, and the first unknown reader
            // ends the probe with ValueError.
            const bool ok = utf8_of(item, "reader", s) && reader_of(s, k);
            Py_DECREF(item);
            if (!ok) return nullptr;
            row.params.push_back(k);
        }
        std::vector<double> params;
        if (!doubles_of(params_obj, "params", params)) return nullptr;
        // The returned text is either a reader's error or the constructor's "probe constructor
        // ran" error, which tells the test whether the reads all passed.
        auto built = build_from_row(row, row.name, params);
        if (built) Py_RETURN_NONE;
        return str_from(built.error().text());
    });
}

// ---- adapters --------------------------------------------------------------

// Each probe counts the inputs it accepted (its value) and records two
// numbers from the last one (fields a and b), so a test sees exactly what an
// adapter passed on and whether a rejected bar reached the state.
struct ProbeBase {
    // The names of the three field values, in the order out holds them.
    static constexpr std::array<std::string_view, 3> field_names{"count", "a", "b"};
    // Stays NaN until the first accepted input, so the fields show whether anything reached the
    // state.
    std::array<double, 3> out{kNaN, kNaN, kNaN};
    double count = 0.0;
    std::span<const double> field_values() const { return out; }
    std::size_t warmup_period() const { return 1; }
    // Each accepted input raises count and makes it the value; a third accepted close of 10 gives
    // value 3 and fields (3, 10, 0).
    std::optional<double> record(double a, double b) {
        count += 1.0;
        out = {count, a, b};
        return count;
    }
};

struct CloseProbe : ProbeBase {
    std::optional<double> update(double close) { return record(close, 0.0); }
};
struct CandleProbe : ProbeBase {
    std::optional<double> update(const Candle& c) { return record(c.close, c.volume); }
};
struct PairProbe : ProbeBase {
    std::optional<double> update(double close, double ref) { return record(close, ref); }
};
struct DerivativesProbe : ProbeBase {
    std::optional<double> update(const DerivativesTick& d) { return record(d.funding_rate, d.short_liquidations); }
};
struct TradesProbe : ProbeBase {
    std::optional<double> update(std::span<const Trade> trades) {
        double signed_size = 0.0;
        // Sells count negative: a buy of 2 and a sell of 0.5 record a = 2 trades and b = 1.5.
        for (const Trade& t : trades) signed_size += t.is_sell ? -t.size : t.size;
        return record(static_cast<double>(trades.size()), signed_size);
    }
};
struct TradesAndBookProbe : ProbeBase {
    std::optional<double> update(std::span<const Trade> trades, double price) {
        // b is the price the adapter passed with the trades.
        return record(static_cast<double>(trades.size()), price);
    }
};
struct OrderBookProbe : ProbeBase {
    std::optional<double> update(const OrderBook& b) {
        // Records the first bid's and first ask's prices, NaN for an empty side.
        return record(b.bids.empty() ? kNaN : b.bids[0].price, b.asks.empty() ? kNaN : b.asks[0].price);
    }
};
struct CrossSectionProbe : ProbeBase {
    std::optional<double> update(const CrossSection& cs) {
        double change = 0.0;
        for (const CrossSectionEntry& e : cs.entries) change += e.change;
        // a is the number of entries and b the sum of their change.
        return record(static_cast<double>(cs.entries.size()), change);
    }
};

// Maps a kind string to the matching adapter wrapped around a fresh probe; an unknown kind gives
// null, which adapter_probe turns into a ValueError.
std::unique_ptr<Evaluator> probe_evaluator(const std::string& kind) {
    if (kind == "close") return std::make_unique<CloseAdapter<CloseProbe>>(CloseProbe{});
    if (kind == "candle") return std::make_unique<CandleAdapter<CandleProbe>>(CandleProbe{});
    if (kind == "pair") return std::make_unique<PairAdapter<PairProbe>>(PairProbe{});
    if (kind == "derivatives") return std::make_unique<DerivativesAdapter<DerivativesProbe>>(DerivativesProbe{});
    if (kind == "trades") return std::make_unique<TradesAdapter<TradesProbe>>(TradesProbe{});
    if (kind == "trades_and_book") {
        return std::make_unique<TradesAndBookAdapter<TradesAndBookProbe>>(TradesAndBookProbe{});
    }
    if (kind == "order_book") return std::make_unique<OrderBookAdapter<OrderBookProbe>>(OrderBookProbe{});
    if (kind == "cross_section") {
        return std::make_unique<CrossSectionAdapter<CrossSectionProbe>>(CrossSectionProbe{});
    }
    return nullptr;
}

// Holds everything one bar dict supplies; has_book and has_cross tell whether book and cross were
// filled, and BarContext points at those members, so the struct must outlive the update that reads
// them.
struct ParsedBar {
    Candle candle;
    std::optional<double> reference;
    std::optional<DerivativesTick> derivatives;
    std::vector<Trade> trades;
    bool has_book = false;
    std::vector<BookLevel> bids, asks;
    OrderBook book;
    bool has_cross = false;
    std::vector<CrossSectionEntry> entries;
    CrossSection cross;
};

// Item i of a sequence as a double; false with an exception set otherwise.
bool item_double(PyObject* seq, Py_ssize_t i, double& out) {
    PyObject* item = PySequence_GetItem(seq, i);
    if (item == nullptr) return false;
    out = PyFloat_AsDouble(item);
    Py_DECREF(item);
    // -1.0 is a valid value, so only a pending error marks failure.
    return !(out == -1.0 && PyErr_Occurred());
}

bool item_bool(PyObject* seq, Py_ssize_t i, bool& out) {
    PyObject* item = PySequence_GetItem(seq, i);
    if (item == nullptr) return false;
    // PyObject_IsTrue gives -1 on error, which leaves out false and returns false with the
    // exception set.
    const int t = PyObject_IsTrue(item);
    Py_DECREF(item);
    out = t == 1;
    return t >= 0;
}

// Calls f(row, index) for every item of the sequence `obj`.
template <class F>
bool each_item(PyObject* obj, F&& f) {
    const Py_ssize_t n = PySequence_Size(obj);
    if (n < 0) return false;
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* item = PySequence_GetItem(obj, i);
        if (item == nullptr) return false;
        // Each item is released after f runs, and the first false from f or from the sequence
        // calls stops the walk.
        const bool ok = f(item);
        Py_DECREF(item);
        if (!ok) return false;
    }
    return true;
}

bool parse_levels(PyObject* obj, std::vector<BookLevel>& out) {
    // Each level is a sequence read as (price, quantity) and appended to out in order.
    return each_item(obj, [&](PyObject* lv) {
        BookLevel l;
        if (!item_double(lv, 0, l.price) || !item_double(lv, 1, l.quantity)) return false;
        out.push_back(l);
        return true;
    });
}

bool parse_bar(PyObject* dict, ParsedBar& bar) {
    // Every key is optional: a missing candle key keeps the Candle's default, and the later keys
    // treat None like absence; for the five candle keys a None is a conversion error, because only
    // the later keys test for Py_None.
    if (!PyDict_Check(dict)) {
        PyErr_SetString(PyExc_TypeError, "each bar must be a dict");
        return false;
    }
    double* const prices[] = {&bar.candle.open, &bar.candle.high, &bar.candle.low, &bar.candle.close,
                              &bar.candle.volume};
    const char* const keys[] = {"open", "high", "low", "close", "volume"};
    for (int k = 0; k < 5; ++k) {
        if (PyObject* v = PyDict_GetItemString(dict, keys[k])) {
            *prices[k] = PyFloat_AsDouble(v);
            if (*prices[k] == -1.0 && PyErr_Occurred()) return false;
        }
    }
    if (PyObject* v = PyDict_GetItemString(dict, "reference"); v != nullptr && v != Py_None) {
        const double r = PyFloat_AsDouble(v);
        if (r == -1.0 && PyErr_Occurred()) return false;
        bar.reference = r;
    }
    if (PyObject* v = PyDict_GetItemString(dict, "derivatives"); v != nullptr && v != Py_None) {
        DerivativesTick d;
        // The derivatives value must be a sequence of these 11 numbers in this order.
        double* const members[] = {&d.funding_rate,      &d.mark_price,        &d.index_price,
                                   &d.future_price,      &d.open_interest,     &d.long_side,
                                   &d.short_side,        &d.taker_buy_volume,  &d.taker_sell_volume,
                                   &d.long_liquidations, &d.short_liquidations};
        for (Py_ssize_t k = 0; k < 11; ++k) {
            if (!item_double(v, k, *members[k])) return false;
        }
        bar.derivatives = d;
    }
    if (PyObject* v = PyDict_GetItemString(dict, "trades"); v != nullptr && v != Py_None) {
        const bool ok = each_item(v, [&](PyObject* t) {
            Trade tr;
            // Each trade is (price, size, is_sell), the third item read by truth value.
            if (!item_double(t, 0, tr.price) || !item_double(t, 1, tr.size) || !item_bool(t, 2, tr.is_sell)) {
                return false;
            }
            bar.trades.push_back(tr);
            return true;
        });
        if (!ok) return false;
    }
    if (PyObject* v = PyDict_GetItemString(dict, "book"); v != nullptr && v != Py_None) {
        PyObject* bids = PySequence_GetItem(v, 0);
        // The book is (bids, asks); asks are fetched only when bids were, and Py_XDECREF copes
        // with either being null.
        PyObject* asks = bids != nullptr ? PySequence_GetItem(v, 1) : nullptr;
        const bool ok = asks != nullptr && parse_levels(bids, bar.bids) && parse_levels(asks, bar.asks);
        Py_XDECREF(bids);
        Py_XDECREF(asks);
        if (!ok) return false;
        bar.has_book = true;
        bar.book = OrderBook{bar.bids, bar.asks};
    }
    if (PyObject* v = PyDict_GetItemString(dict, "cross"); v != nullptr && v != Py_None) {
        const bool ok = each_item(v, [&](PyObject* e) {
            CrossSectionEntry en;
            // Each cross-section entry is six items: change, volume, then the flags new_high,
            // new_low, above_ma and bullish.
            if (!item_double(e, 0, en.change) || !item_double(e, 1, en.volume) || !item_bool(e, 2, en.new_high) ||
                !item_bool(e, 3, en.new_low) || !item_bool(e, 4, en.above_ma) || !item_bool(e, 5, en.bullish)) {
                return false;
            }
            bar.entries.push_back(en);
            return true;
        });
        if (!ok) return false;
        bar.has_cross = true;
        bar.cross = CrossSection{bar.entries};
    }
    return true;
}

// _adapter_probe(kind, bars) -> [(value or None, (count, a, b)), ...]
PyObject* adapter_probe(PyObject*, PyObject* args) {
    PyObject *kind_obj, *bars_obj;
    if (!PyArg_ParseTuple(args, "OO:_adapter_probe", &kind_obj, &bars_obj)) return nullptr;
    return guarded([&]() -> PyObject* {
        std::string kind;
        if (!utf8_of(kind_obj, "kind", kind)) return nullptr;
        // One evaluator serves every bar of the call, so its count carries over from bar to bar.
        auto ev = probe_evaluator(kind);
        if (!ev) {
            PyErr_Format(PyExc_ValueError, "unknown input kind %s", kind.c_str());
            return nullptr;
        }
        PyObject* out = PyList_New(0);
        if (out == nullptr) return nullptr;
        const bool ok = each_item(bars_obj, [&](PyObject* item) {
            ParsedBar bar;
            if (!parse_bar(item, bar)) return false;
            // Absent book or cross data is passed as a null pointer, so the adapter sees exactly
            // which record kinds this bar carried.
            const BarContext ctx{
                .reference = bar.reference,
                .derivatives = bar.derivatives,
                .candle = bar.candle,
                .trades = bar.trades,
                .order_book = bar.has_book ? &bar.book : nullptr,
                .cross_section = bar.has_cross ? &bar.cross : nullptr,
            };
            const auto v = ev->update(ctx);
            // Each entry is (value or None, (count, a, b)) taken right after this bar's update.
            return append(out, Py_BuildValue("(NN)", optional_float(v.has_value(), v.value_or(0.0)),
                                             tuple_of(ev->field_values())));
        });
        if (!ok) {
            Py_DECREF(out);
            return nullptr;
        }
        return out;
    });
}

PyMethodDef methods[] = {
    {"_blocks_probe", blocks_probe, METH_VARARGS, "Test hook: runs one building block over values."},
    {"_midpoint", midpoint_probe, METH_VARARGS, "Test hook: the overflow-safe midpoint."},
    {"_check_period", check_period_probe, METH_O, "Test hook: the window-length check (None or error text)."},
    {"_validate_candle", validate_candle_probe, METH_VARARGS, "Test hook: candle validation (None or error text)."},
    {"_read_param", read_param_probe, METH_VARARGS, "Test hook: one parameter reader."},
    {"_probe_build", probe_build, METH_VARARGS, "Test hook: the factory's read-then-construct order."},
    {"_adapter_probe", adapter_probe, METH_VARARGS, "Test hook: one input adapter over probe bars."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// Returns the static table that the test module's exec slot passes to PyModule_AddFunctions.
PyMethodDef* probe_methods() { return methods; }

}  // namespace plenko::host

#include "host/indicators/compute.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/common/buffer.hpp"
#include "host/common/gil_released.hpp"
#include "host/common/guarded.hpp"
#include "host/common/python_text.hpp"
#include "host/common/raise.hpp"
#include "host/common/signals.hpp"
#include "host/indicators/build_by_name.hpp"
#include "host/indicators/values.hpp"
#include "indicators/core/accepted_bars.hpp"
#include "indicators/core/evaluator.hpp"

namespace plenko::host {

namespace {

// A held buffer, released on scope exit.
class Buffer {
public:
    Buffer() = default;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() {
        if (held_) PyBuffer_Release(&view_);
    }

    // Requests a C-contiguous one-dimensional buffer of 8-byte items of the
    // given kind ('f' float64, 'i' int64, 'b' one-byte bool).
    bool acquire(PyObject* obj, const char* what, char kind, bool writable) {
        int flags = PyBUF_C_CONTIGUOUS | PyBUF_FORMAT;
        if (writable) flags |= PyBUF_WRITABLE;
        if (PyObject_GetBuffer(obj, &view_, flags) < 0) return false;
        held_ = true;
        const char* fmt = view_.format != nullptr ? view_.format : "B";
        if (*fmt == '<' || *fmt == '=' || *fmt == '@') ++fmt;
        bool ok = false;
        if (kind == 'f') ok = view_.itemsize == 8 && std::strcmp(fmt, "d") == 0;
        if (kind == 'i') ok = view_.itemsize == 8 && (std::strcmp(fmt, "q") == 0 || std::strcmp(fmt, "l") == 0);
        if (kind == 'b') ok = view_.itemsize == 1 && (std::strcmp(fmt, "?") == 0 || std::strcmp(fmt, "B") == 0);
        if (!ok || view_.ndim != 1) {
            const char* want = kind == 'f' ? "float64" : kind == 'i' ? "int64" : "bool";
            PyErr_Format(PyExc_TypeError, "%s must be a one-dimensional %s array", what, want);
            return false;
        }
        return point_at_aligned(view_, writable, what, aligned_, data_);
    }

    std::size_t length() const {
        return static_cast<std::size_t>(view_.shape != nullptr ? view_.shape[0] : view_.len / view_.itemsize);
    }
    const double* f64() const { return static_cast<const double*>(data_); }
    double* f64_mut() const { return static_cast<double*>(data_); }
    const std::int64_t* i64() const { return static_cast<const std::int64_t*>(data_); }
    std::uint8_t* bytes_mut() const { return static_cast<std::uint8_t*>(data_); }

private:
    Py_buffer view_{};
    void* data_ = nullptr;
    std::vector<std::uint64_t> aligned_;  // the copy of a misaligned read-only view
    bool held_ = false;
};

// One indicator of a batch and the arrays it writes.
struct Job {
    BuiltIndicator built;
    Buffer value;
    Buffer has_value;
    std::vector<Buffer> fields;
    std::vector<double*> field_at;  // the field columns at the current block
    std::size_t stretch = 1;        // bars per run between looks for Ctrl-C
    std::size_t warm_end = 0;       // the bar where the indicator's warm-up ends
};

// Holds the output arrays of a built job, `n` entries each. False with an
// exception set.
bool hold_outputs(PyObject* out_value_obj, PyObject* out_has_obj, PyObject* out_fields_obj, std::size_t n, Job& job) {
    if (!job.value.acquire(out_value_obj, "out_value", 'f', true) ||
        !job.has_value.acquire(out_has_obj, "out_has_value", 'b', true)) {
        return false;
    }
    if (!PyTuple_Check(out_fields_obj)) {
        PyErr_SetString(PyExc_TypeError, "out_fields must be a tuple");
        return false;
    }
    const std::size_t field_count = job.built.evaluator->field_names().size();
    if (static_cast<std::size_t>(PyTuple_Size(out_fields_obj)) != field_count) {
        PyErr_Format(PyExc_ValueError, "out_fields must hold %zu arrays", field_count);
        return false;
    }
    job.fields = std::vector<Buffer>(field_count);
    for (std::size_t k = 0; k < field_count; ++k) {
        PyObject* item = PyTuple_GetItem(out_fields_obj, static_cast<Py_ssize_t>(k));
        if (item == nullptr || !job.fields[k].acquire(item, "out_fields item", 'f', true)) return false;
    }
    bool same = job.value.length() == n && job.has_value.length() == n;
    for (const Buffer& b : job.fields) same = same && b.length() == n;
    if (!same) {
        PyErr_SetString(PyExc_ValueError, "all columns must have the same length");
        return false;
    }
    job.field_at.resize(field_count);
    return true;
}

// The input columns, held.
struct Columns {
    Buffer time, open, high, low, close, volume;
    bool has_time = false;
    bool has_volume = false;
    std::size_t n = 0;

    bool acquire(PyObject* time_obj, PyObject* open_obj, PyObject* high_obj, PyObject* low_obj, PyObject* close_obj,
                 PyObject* volume_obj) {
        has_time = time_obj != Py_None;
        has_volume = volume_obj != Py_None;
        if (has_time && !time.acquire(time_obj, "time", 'i', false)) return false;
        if (!open.acquire(open_obj, "open", 'f', false) || !high.acquire(high_obj, "high", 'f', false) ||
            !low.acquire(low_obj, "low", 'f', false) || !close.acquire(close_obj, "close", 'f', false)) {
            return false;
        }
        if (has_volume && !volume.acquire(volume_obj, "volume", 'f', false)) return false;
        n = close.length();
        const bool same = open.length() == n && high.length() == n && low.length() == n &&
                          (!has_time || time.length() == n) && (!has_volume || volume.length() == n);
        if (!same) {
            PyErr_SetString(PyExc_ValueError, "all columns must have the same length");
            return false;
        }
        return true;
    }

    CandleColumns view() const {
        return CandleColumns{
            .size = n,
            .time = has_time ? time.i64() : nullptr,
            .open = open.f64(),
            .high = high.f64(),
            .low = low.f64(),
            .close = close.f64(),
            .volume = has_volume ? volume.f64() : nullptr,
        };
    }
};

// Bars per block: the checks of a block are made once for every indicator
// of the batch, and the block's columns are still in the core's cache when
// each indicator reads them.
constexpr std::size_t kBlock = 8192;

// `count` bars of `block` from `from` on.
CandleColumns shifted(const CandleColumns& block, std::size_t from, std::size_t count) {
    return CandleColumns{
        .size = count,
        .time = block.time != nullptr ? block.time + from : nullptr,
        .open = block.open + from,
        .high = block.high + from,
        .low = block.low + from,
        .close = block.close + from,
        .volume = block.volume != nullptr ? block.volume + from : nullptr,
    };
}

// The whole history through every job, a block at a time: the close and
// candle checks of a block are made once (for the kinds some job reads) and
// handed to every indicator, which then runs over the accepted bars. Plain
// C++ from here on: no Python object is touched.
// False when Ctrl-C (or another signal handler) stopped it.
bool run_jobs(const CandleColumns& bars, std::vector<Job>& jobs, Interrupt& interrupt) {
    for (Job& job : jobs) {
        job.stretch = 1;
        job.warm_end = job.built.evaluator->warmup_period();
    }
    bool closes = false;
    bool candles = false;
    for (const Job& job : jobs) {
        closes = closes || job.built.input == InputKind::Close;
        candles = candles || job.built.input == InputKind::Candle;
    }
    std::vector<std::uint8_t> close_ok(closes ? std::min(kBlock, bars.size) : 0);
    std::vector<std::uint8_t> candle_ok(candles ? std::min(kBlock, bars.size) : 0);
    for (std::size_t start = 0; start < bars.size; start += kBlock) {
        const std::size_t len = std::min(kBlock, bars.size - start);
        if (closes) mark_finite_closes(bars.close + start, len, close_ok.data());
        if (candles) mark_valid_candles(bars, start, len, candle_ok.data());
        const CandleColumns block{
            .size = len,
            .time = bars.time != nullptr ? bars.time + start : nullptr,
            .open = bars.open + start,
            .high = bars.high + start,
            .low = bars.low + start,
            .close = bars.close + start,
            .volume = bars.volume != nullptr ? bars.volume + start : nullptr,
        };
        for (Job& job : jobs) {
            // A job runs over the block in stretches that take a few
            // milliseconds each, and Ctrl-C is looked for between them (an
            // indicator may cost milliseconds per bar). A stretch never runs
            // from the cheap warm-up bars into the costly ones in one go.
            for (std::size_t done = 0; done < len;) {
                std::size_t n = std::min(job.stretch, len - done);
                const std::size_t at = start + done;
                if (at < job.warm_end) n = std::min(n, job.warm_end - at);
                for (std::size_t k = 0; k < job.fields.size(); ++k) job.field_at[k] = job.fields[k].f64_mut() + at;
                const auto began = std::chrono::steady_clock::now();
                job.built.evaluator->update_many(shifted(block, done, n),
                                                 AcceptedBars{.close = closes ? close_ok.data() + done : nullptr,
                                                              .candle = candles ? candle_ok.data() + done : nullptr},
                                                 BatchOutput{.values = job.value.f64_mut() + at,
                                                             .has_value = job.has_value.bytes_mut() + at,
                                                             .fields = job.field_at.data()});
                done += n;
                if (interrupt.poll_now()) return false;
                const auto took = std::chrono::steady_clock::now() - began;
                if (at + n == job.warm_end) {
                    job.stretch = 1;  // learn the cost of the bars after the warm-up afresh
                } else if (took > std::chrono::milliseconds(8)) {
                    job.stretch = std::max<std::size_t>(1, job.stretch / 4);
                } else if (took < std::chrono::milliseconds(2) && job.stretch < kBlock) {
                    job.stretch *= 2;
                }
            }
        }
    }
    return true;
}

PyObject* run_and_return(Columns& columns, std::vector<Job>& jobs) {
    const CandleColumns bars = columns.view();
    SignalCheck signals(/*holds_gil=*/false);
    {
        GilReleased released;
        run_jobs(bars, jobs, signals.interrupt());
    }
    if (signals.raised()) return nullptr;  // the handler's exception (KeyboardInterrupt) is pending
    Py_RETURN_NONE;
}

}  // namespace

// _compute(name, params, time|None, open, high, low, close, volume|None,
//          out_value, out_has_value, out_fields: tuple)
PyObject* compute_into(PyObject*, PyObject* args) {
    PyObject *name_obj, *params_obj, *time_obj, *open_obj, *high_obj, *low_obj, *close_obj, *volume_obj;
    PyObject *out_value_obj, *out_has_obj, *out_fields_obj;
    if (!PyArg_ParseTuple(args, "OOOOOOOOOOO:_compute", &name_obj, &params_obj, &time_obj, &open_obj, &high_obj,
                          &low_obj, &close_obj, &volume_obj, &out_value_obj, &out_has_obj, &out_fields_obj)) {
        return nullptr;
    }
    return guarded([&]() -> PyObject* {
        std::vector<Job> jobs(1);
        if (!build_by_name(name_obj, params_obj, jobs[0].built)) return nullptr;
        Columns columns;
        if (!columns.acquire(time_obj, open_obj, high_obj, low_obj, close_obj, volume_obj)) return nullptr;
        if (!hold_outputs(out_value_obj, out_has_obj, out_fields_obj, columns.n, jobs[0])) return nullptr;
        return run_and_return(columns, jobs);
    });
}

// _compute_many(jobs, time|None, open, high, low, close, volume|None) with
// jobs a sequence of (name, params, out_value, out_has_value, out_fields).
// Every indicator is built and every array checked before any bar is run.
PyObject* compute_many_into(PyObject*, PyObject* args) {
    PyObject *jobs_obj, *time_obj, *open_obj, *high_obj, *low_obj, *close_obj, *volume_obj;
    if (!PyArg_ParseTuple(args, "OOOOOOO:_compute_many", &jobs_obj, &time_obj, &open_obj, &high_obj, &low_obj,
                          &close_obj, &volume_obj)) {
        return nullptr;
    }
    return guarded([&]() -> PyObject* {
        Columns columns;
        if (!columns.acquire(time_obj, open_obj, high_obj, low_obj, close_obj, volume_obj)) return nullptr;
        PyObject* seq = PySequence_Fast(jobs_obj, "jobs must be a sequence");
        if (seq == nullptr) return nullptr;
        struct Release {
            PyObject* o;
            ~Release() { Py_DECREF(o); }
        } release{seq};
        const Py_ssize_t count = PySequence_Size(seq);
        if (count < 0) return nullptr;
        std::vector<Job> jobs(static_cast<std::size_t>(count));
        for (Py_ssize_t j = 0; j < count; ++j) {
            PyObject* item = PySequence_GetItem(seq, j);
            if (item == nullptr) return nullptr;
            struct ReleaseItem {
                PyObject* o;
                ~ReleaseItem() { Py_DECREF(o); }
            } release_item{item};
            PyObject *name_obj, *params_obj, *out_value_obj, *out_has_obj, *out_fields_obj;
            if (!PyTuple_Check(item) || !PyArg_ParseTuple(item, "OOOOO:_compute_many job", &name_obj, &params_obj,
                                                          &out_value_obj, &out_has_obj, &out_fields_obj)) {
                if (!PyErr_Occurred()) {
                    PyErr_SetString(PyExc_TypeError,
                                    "a job is a tuple (name, params, out_value, out_has_value, out_fields)");
                }
                return nullptr;
            }
            Job& job = jobs[static_cast<std::size_t>(j)];
            if (!build_by_name(name_obj, params_obj, job.built) ||
                !hold_outputs(out_value_obj, out_has_obj, out_fields_obj, columns.n, job)) {
                return nullptr;
            }
        }
        return run_and_return(columns, jobs);
    });
}

}  // namespace plenko::host

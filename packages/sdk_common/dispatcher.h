// Dispatcher: how an SDK stand-in delivers its callbacks. Work is held until its due time (in
// unscaled seconds of the engine's clock) and then posted to the engine's main-thread queue, which
// the frame drains in its queue step. Nothing runs inside the call that scheduled it. In worker
// mode the posts are made from a worker thread of the SDK, the hand-over a real SDK makes; the
// worker is joined by Stop() (the owning service calls it from OnShutdown) and by the destructor.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sdkcommon {

enum class DeliveryMode { MainThread, WorkerThread };

class Dispatcher {
public:
    Dispatcher() = default;
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // Runs fn on the main thread once `delaySeconds` (>= 0; negative or non-finite reads as 0) of
    // unscaled time have passed, at the earliest in the queue step after the next Pump. Work due
    // at the same time runs in the order it was scheduled.
    void Schedule(double delaySeconds, std::function<void()> fn);

    // Posts the work that is due; the owning service calls it once a frame, before the queue step.
    void Pump();

    void SetMode(DeliveryMode mode);
    DeliveryMode mode() const { return mode_; }

    // Drops the pending work and joins the worker. Later Schedule calls are dropped.
    void Stop();
    void Clear() { items_.clear(); }
    size_t pending() const { return items_.size(); }
    bool stopped() const { return stopped_; }

    // Which thread made the last post, and how many posts the worker made (tests of the hand-over).
    std::thread::id lastPosterThread() const;
    uint64_t postedByWorker() const;

private:
    struct Item {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    void PostBatch(std::vector<std::function<void()>> batch);
    void WorkerLoop();
    void StopWorker();

    std::vector<Item> items_;
    uint64_t seq_ = 0;
    DeliveryMode mode_ = DeliveryMode::MainThread;
    bool stopped_ = false;

    // Worker side.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::vector<std::function<void()>>> batches_;
    uint64_t batchesGiven_ = 0, batchesPosted_ = 0, workerPosts_ = 0;
    bool quit_ = false;
    std::thread worker_;
    std::thread::id lastPoster_;
};

// Unscaled seconds of the current engine's clock (0 without an engine).
double Now();

}  // namespace sdkcommon

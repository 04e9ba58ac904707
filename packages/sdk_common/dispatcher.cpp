/*
 * Holds callbacks until they are due and then hands them to the engine's main-thread queue.
 * Schedule stores items, Pump takes out and orders the due ones, and PostBatch posts them itself
 * or through a worker that it starts on first need. `mutex_` guards only what the worker shares;
 * `items_`, `mode_` and `stopped_` are used without it, so scheduling, pumping, mode changes and
 * stopping belong on one thread.
 */
#include "packages/sdk_common/dispatcher.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace sdkcommon {

double Now() {
    auto* e = engine::Engine::currentOrNull();
    return e ? e->clock().unscaledTime : 0.0;
}

Dispatcher::~Dispatcher() { StopWorker(); }

void Dispatcher::Schedule(double delaySeconds, std::function<void()> fn) {
    if (stopped_ || !fn) return;
    // An infinite or NaN due time would break the comparisons in Pump: the item might never come
    // due, or spoil the sort.
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
    items_.push_back({Now() + delaySeconds, ++seq_, std::move(fn)});
}

void Dispatcher::Pump() {
    if (items_.empty() || stopped_) return;
    // The small slack lets an item through whose due time lies above the clock only by rounding.
    const double now = Now() + 1e-9;
    std::vector<Item> due;
    // Items still waiting move to the front; those from `split` on are due and leave `items_`
    // before anything is posted.
    auto split = std::stable_partition(items_.begin(), items_.end(), [&](const Item& i) { return i.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(items_.end()));
    items_.erase(split, items_.end());
    if (due.empty()) return;
    // std::sort does not keep the order of equal items, so `seq` settles ties by order of
    // scheduling.
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    std::vector<std::function<void()>> batch;
    batch.reserve(due.size());
    for (auto& i : due) batch.push_back(std::move(i.fn));
    PostBatch(std::move(batch));
}

void Dispatcher::PostBatch(std::vector<std::function<void()>> batch) {
    if (mode_ == DeliveryMode::MainThread) {
        {
            std::lock_guard lock(mutex_);
            lastPoster_ = std::this_thread::get_id();
        }
        for (auto& fn : batch) engine::PostToMainThread(std::move(fn));
        return;
    }
    std::unique_lock lock(mutex_);
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    batches_.push_back(std::move(batch));
    // The third batch gets ticket 3 and the wait ends once `batchesPosted_` reaches 3. After a
    // timeout the batch is not withdrawn; the worker still posts it.
    const uint64_t ticket = ++batchesGiven_;
    wake_.notify_one();
    // Wait until the worker has posted this batch, so it still runs in this frame's queue step and
    // a seeded run stays the same from one run to the next.
    if (!done_.wait_for(lock, std::chrono::seconds(2), [&] { return batchesPosted_ >= ticket; }))
        engine::LogWarning("SDK worker thread is late; its callbacks arrive in a later frame");
}

void Dispatcher::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return quit_ || !batches_.empty(); });
        // Quitting waits for an empty queue, so batches handed over before the request are still
        // posted.
        if (batches_.empty() && quit_) return;
        auto batch = std::move(batches_.front());
        batches_.pop_front();
        // Posting happens without the lock, so the engine's queue is never entered while `mutex_`
        // is held here.
        lock.unlock();
        for (auto& fn : batch) engine::PostToMainThread(std::move(fn));
        lock.lock();
        workerPosts_ += batch.size();
        lastPoster_ = std::this_thread::get_id();
        ++batchesPosted_;
        done_.notify_all();
    }
}

void Dispatcher::SetMode(DeliveryMode mode) {
    if (mode == mode_) return;
    // Joining first gets the worker's remaining batches posted ahead of any direct post.
    if (mode == DeliveryMode::MainThread) StopWorker();
    mode_ = mode;
}

void Dispatcher::StopWorker() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        wake_.notify_all();
    }
    // Joined without the lock, because the worker needs `mutex_` to wake up and leave.
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    // Cleared so that a worker started later does not quit at once.
    quit_ = false;
    batches_.clear();
}

void Dispatcher::Stop() {
    stopped_ = true;
    items_.clear();
    StopWorker();
}

std::thread::id Dispatcher::lastPosterThread() const {
    std::lock_guard lock(mutex_);
    return lastPoster_;
}

uint64_t Dispatcher::postedByWorker() const {
    std::lock_guard lock(mutex_);
    return workerPosts_;
}

}  // namespace sdkcommon

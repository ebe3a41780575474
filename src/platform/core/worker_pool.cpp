// Worker threads take tasks in order; a finished task leaves the pending set.
#include "platform/core/worker_pool.h"

#include <exception>

#include "platform/core/log.h"

// Runs queued functions on worker threads, with one mutex over the queue, the pending set, the id
// counter and the stop flag. add_task enters an id in both the queue and the pending set; a worker
// takes the job, runs it with the mutex free, then erases the id and wakes the waiters. An
// exception is logged and still counts as completion. The destructor lets the workers empty the
// queue before it joins them.
WorkerPool::WorkerPool(unsigned threads) {
    if (threads == 0) {
        const unsigned cores = std::thread::hardware_concurrency();
        // hardware_concurrency() may return 0 when the count is unknown, which also gives one
        // thread.
        threads = cores > 1 ? cores - 1 : 1;
    }
    for (unsigned i = 0; i < threads; ++i) _threads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _work_cv.notify_all();
    for (auto& t : _threads) t.join();
}

WorkerPool& WorkerPool::global() {
    static WorkerPool pool(4);
    return pool;
}

WorkerPool::TaskId WorkerPool::add_task(std::function<void()> task) {
    TaskId id;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        id = _next_id++;
        _pending.insert(id);
        _queue.emplace_back(id, std::move(task));
    }
    _work_cv.notify_one();
    return id;
}

bool WorkerPool::is_task_completed(TaskId id) const {
    std::lock_guard<std::mutex> lock(_mutex);
    // The range test tells finished ids from ones not handed out yet, which are absent from the
    // pending set too.
    return id > 0 && id < _next_id && _pending.count(id) == 0;
}

void WorkerPool::wait_for_task_completion(TaskId id) {
    std::unique_lock<std::mutex> lock(_mutex);
    _done_cv.wait(lock, [&] { return _pending.count(id) == 0; });
}

void WorkerPool::run() {
    for (;;) {
        std::pair<TaskId, std::function<void()>> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _work_cv.wait(lock, [&] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) return;
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        try {
            if (job.second) job.second();
        } catch (const std::exception& e) {
            log_error("WorkerPool",
                      str_format("Task %lld failed: %s", static_cast<long long>(job.first), e.what()));
        } catch (...) {
            log_error("WorkerPool", str_format("Task %lld failed.", static_cast<long long>(job.first)));
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _pending.erase(job.first);
        }
        _done_cv.notify_all();
    }
}

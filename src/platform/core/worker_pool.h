// Background tasks on a fixed set of threads. Tasks must not touch game state: they build
// detached data and hand it back through a mutex-guarded table that the main thread drains.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

class WorkerPool {
public:
    explicit WorkerPool(unsigned threads = 0);  // 0: one less than the cores, at least 1
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    static WorkerPool& global();

    using TaskId = int64_t;
    TaskId add_task(std::function<void()> task);
    bool is_task_completed(TaskId id) const;
    // Blocks until the task has run; an unknown or finished id returns at once.
    void wait_for_task_completion(TaskId id);
    size_t thread_count() const { return _threads.size(); }

private:
    void run();

    mutable std::mutex _mutex;
    std::condition_variable _work_cv;
    std::condition_variable _done_cv;
    std::deque<std::pair<TaskId, std::function<void()>>> _queue;
    std::unordered_set<TaskId> _pending;  // queued or running
    TaskId _next_id = 1;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

/*
 * Runs posted jobs one at a time, in order, on a single background thread. Post queues a job and
 * wakes the thread, while After keeps one delayed job that joins the back of the queue once its
 * time has come. Everything the two sides share is guarded by one mutex, which is released while a
 * job runs.
 */
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "online/link.h"

namespace crankels::online {

namespace {

class WorkerLink final : public Link {
 public:
  explicit WorkerLink(std::unique_ptr<Transport> transport)
      : transport_(std::move(transport)), worker_([this] { Run(); }) {}

  // Joining waits for the job in progress, but jobs still queued are dropped, because the loop
  // tests quitting_ before taking another.
  ~WorkerLink() override {
    {
      std::lock_guard lock(mutex_);
      quitting_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  WorkerLink(const WorkerLink&) = delete;
  WorkerLink& operator=(const WorkerLink&) = delete;

  void Post(std::function<void()> job) override {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

  // Blocks the calling thread for the whole exchange. A std::exception becomes a default
  // WireResponse, so the callback still hears of the failure.
  void Send(WireRequest request, std::function<void(WireResponse)> answer) override {
    WireResponse response;
    try {
      response = transport_->Exchange(request);
    } catch (const std::exception& error) {
      Log::Warning("online: {} failed: {}", request.route, error.what());
      response = {};
    }
    answer(std::move(response));
  }

  // There is one timer only: a second call replaces the pending deadline and its job.
  void After(std::chrono::milliseconds delay, std::function<void()> due) override {
    std::lock_guard lock(mutex_);
    deadline_ = std::chrono::steady_clock::now() + delay;
    due_ = std::move(due);
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    const auto woken = [this] { return quitting_ || !jobs_.empty(); };
    while (!quitting_) {
      if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) {
        deadline_.reset();
        jobs_.push_back(std::move(due_));
        due_ = nullptr;
      }
      if (jobs_.empty()) {
        if (deadline_) {
          wake_.wait_until(lock, *deadline_, woken);
        } else {
          wake_.wait(lock, woken);
        }
        continue;
      }
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      // The mutex is not recursive, so a job that calls Post or After would deadlock if it were
      // still held.
      lock.unlock();
      if (job) job();
      lock.lock();
    }
  }

  std::unique_ptr<Transport> transport_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  std::function<void()> due_;
  bool quitting_ = false;
  std::thread worker_;  // last, so that it starts once the rest is made
};

}  // namespace

std::unique_ptr<Link> MakeWorkerLink(std::unique_ptr<Transport> transport) {
  return std::make_unique<WorkerLink>(std::move(transport));
}

}  // namespace crankels::online

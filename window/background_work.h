// Work that the window does not wait for on its event loop: each job on a
// thread of its own, so that a slow one holds up no other. Where no thread
// can be started (memory short), the job runs here and now rather than
// never, as a thread pool would leave it queued for good. The threads not
// yet finished are waited for as the application ends, since they report
// to objects that end with it.
#pragma once

#include <QFuture>
#include <QPromise>
#include <functional>
#include <memory>
#include <utility>

namespace combcalc {

// Runs job on a new thread and returns true, or returns false where no
// thread could be started. Call on the window's thread.
bool StartWorkThread(std::function<void()> job);

// The result of work, computed off the event loop; work must not raise,
// since nothing would be left to rethrow it to.
template <typename Result>
QFuture<Result> RunInBackground(std::function<Result()> work) {
  auto promise = std::make_shared<QPromise<Result>>();
  QFuture<Result> future = promise->future();
  std::function<void()> job = [promise, work = std::move(work)] {
    promise->start();
    promise->addResult(work());
    promise->finish();
  };
  if (!StartWorkThread(job)) job();
  return future;
}

}  // namespace combcalc

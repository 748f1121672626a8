#include "window/background_work.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <vector>

namespace combcalc {

namespace {

// A job's thread: the engine's tables and GMP's temporaries on the stack
// stay far below this.
constexpr uint kWorkThreadStack = 4U << 20;

// Touched on the window's thread only.
std::vector<QPointer<QThread>>& RunningThreads() {
  static std::vector<QPointer<QThread>> threads;
  return threads;
}
void WaitForRunningThreads() {
  for (const QPointer<QThread>& thread : RunningThreads()) {
    if (thread) thread->wait();
  }
}

}  // namespace

bool StartWorkThread(std::function<void()> job) {
  std::unique_ptr<QThread> thread;
  try {
    thread.reset(QThread::create(std::move(job)));
    thread->setStackSize(kWorkThreadStack);
    auto& running = RunningThreads();
    if (running.empty()) qAddPostRoutine(WaitForRunningThreads);
    std::erase_if(running, [](const QPointer<QThread>& t) { return t.isNull(); });
    running.emplace_back(thread.get());
  } catch (...) {
    return false;
  }
  QObject::connect(thread.get(), &QThread::finished, thread.get(), &QObject::deleteLater);
  thread->start();
  // A thread that could not be created neither runs nor has finished.
  if (!thread->isRunning() && !thread->isFinished()) return false;
  // Its own from here on: it deletes itself once finished.
  static_cast<void>(thread.release());
  return true;
}

}  // namespace combcalc

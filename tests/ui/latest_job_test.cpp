// SPDX-License-Identifier: GPL-3.0-or-later
#include "latest_job.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <vector>

using rezizeza::ui::LatestJob;

class LatestJobTest : public QObject {
    Q_OBJECT

  private slots:
    void onlyTheNewestRequestIsDelivered();
    void aResultAfterStopIsDropped();
    void jobsNeverOverlap();
};

namespace {

// A job that waits until the test lets it go or it is asked to stop.
struct HeldJob {
    QSemaphore& release;
    int value;
    int operator()(const std::atomic<bool>& stop) const {
        while (!stop && !release.tryAcquire(1, 5)) {
        }
        return stop ? -value : value;
    }
};

}  // namespace

void LatestJobTest::onlyTheNewestRequestIsDelivered() {
    std::vector<int> delivered;
    LatestJob<int> job([&](const int& result) { delivered.push_back(result); });
    QSemaphore release;
    job.request(HeldJob{release, 1});
    job.request(HeldJob{release, 2});  // asks the first to stop
    job.request(HeldJob{release, 3});  // overtakes the second before it started
    release.release(2);                // one may go to the first job before it sees the stop
    QTRY_VERIFY(!job.running());
    QCOMPARE(delivered, std::vector<int>{3});
}

void LatestJobTest::aResultAfterStopIsDropped() {
    std::vector<int> delivered;
    LatestJob<int> job([&](const int& result) { delivered.push_back(result); });
    job.request([](const std::atomic<bool>&) { return 7; });
    job.stop();  // the job may well have finished: its result waits in the event queue
    QTest::qWait(20);
    QVERIFY(delivered.empty());
    job.request([](const std::atomic<bool>&) { return 8; });
    QTRY_COMPARE(delivered, std::vector<int>{8});
}

void LatestJobTest::jobsNeverOverlap() {
    std::atomic<int> running = 0;
    std::atomic<int> most = 0;
    int last = 0;
    LatestJob<int> job([&](const int& result) { last = result; });
    for (int i = 1; i <= 20; ++i) {
        job.request([&, i](const std::atomic<bool>&) {
            most = std::max(most.load(), ++running);
            QThread::msleep(1);
            --running;
            return i;
        });
        if (i % 5 == 0) QCoreApplication::processEvents();
    }
    QTRY_COMPARE(last, 20);
    QCOMPARE(most.load(), 1);
}

QTEST_GUILESS_MAIN(LatestJobTest)
#include "latest_job_test.moc"

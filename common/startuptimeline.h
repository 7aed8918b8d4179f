#pragma once

#include <QElapsedTimer>
#include <QString>

#include <vector>

namespace vellora {

// The moments of one start, from the start of main(), each with the thread it happened on: what the
// start-up benchmark reads to draw the start's critical path. Off unless switched on, when a mark
// costs one atomic read; marks may come from any thread.
namespace StartupTimeline {

struct Moment
{
    QString what;
    // "gui" for the thread that switched the timeline on, else "worker N" in order of appearance.
    QString thread;
    qint64 milliseconds = 0;
};

// Counts from the moment the timer was started; later marks go to the timeline.
void SwitchOn(const QElapsedTimer& started);
bool IsOn();
void Mark(const char* what);
void Mark(const QString& what);
// The marks so far in their order, and the timeline switched off.
std::vector<Moment> Finish();

} // namespace StartupTimeline

} // namespace vellora

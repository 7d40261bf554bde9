#pragma once

#include <QObject>

class QWidget;

// What a measured child process reports on its standard output, once `painted` has been painted
// for the first time: the time of that frame, or the processor time used while idle for a few
// seconds afterwards. The process then ends at once, without tearing anything down.
void ReportAfterFirstPaint(QObject& painted, bool idle);

// The same for the first paint of any widget that `isTarget` accepts.
class FirstPaintWatch : public QObject {
public:
    using Filter = bool (*)(QObject* watched);
    FirstPaintWatch(Filter isTarget, bool idle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Filter isTarget;
    bool idle;
    bool seen = false;
};

#pragma once
// Connects the chart view's buttons, tool buttons and taps to the view commands: runs the modal
// dialogs, hands what they confirm to the command rules, and repaints.

#include <QObject>

#include <functional>

#include "records/record_browser_rules.h"

namespace twf {

class CTarnwickfoldView;

class ChartViewCommands : public QObject {
    Q_OBJECT

public:
    // `runHelp` shows the help dialog modally (it belongs to the shell).
    ChartViewCommands(CTarnwickfoldView& view, std::function<void()> runHelp);

    // Runs one command as its button would.
    void Run(int commandId);

private:
    void OnTap(int x, int y);

    CTarnwickfoldView& view_;
    std::function<void()> runHelp_;
    // The record handed over last; it outlives each run of the record browser.
    RecordHandover handover_;
};

}  // namespace twf

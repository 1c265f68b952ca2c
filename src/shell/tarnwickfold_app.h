#pragma once
// CTarnwickfoldApp: starts the program (document, frame, chart view, first chart) and ends it,
// saving the settings and the last input however the program ends: the frame's close button,
// Ctrl+Q, the end of the desktop session or a quit of the event loop. It owns the one ChartState
// and ChartSettings of the run, the clock and the message box. Construct it after QApplication.

#include <QObject>

#include <memory>
#include <optional>

#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/clock.h"
#include "platform/qt/qt_message_box.h"

class QSessionManager;

namespace twf {

class AnalysisDock;
class CMainFrame;
class CTarnwickfoldDoc;
class CTarnwickfoldView;
class ChartViewCommands;
class SheetCommands;
class ReadingFace;

class CTarnwickfoldApp : public QObject {
    Q_OBJECT

public:
    // Without a scale the window opens at the factor kept in the window profile, or the largest
    // that fits the screen when that one does not or none is kept.
    explicit CTarnwickfoldApp(std::unique_ptr<Clock> clock = std::make_unique<LocalClock>(),
                              std::optional<int> scale = std::nullopt, QObject* parent = nullptr);
    ~CTarnwickfoldApp() override;
    CTarnwickfoldApp(const CTarnwickfoldApp&) = delete;
    CTarnwickfoldApp& operator=(const CTarnwickfoldApp&) = delete;

    // Creates the document, the frame with its command bar and the view, runs the view's initial
    // update (settings, last input, first chart) and shows the frame. False when the frame cannot
    // be created; the program then ends.
    bool InitInstance();
    // Saves the settings and the last input, and the window's factor and position in the window
    // profile, once per run; later calls do nothing. Returns the program's exit status.
    int ExitInstance();

    CMainFrame* MainFrame() const { return frame_.get(); }
    CTarnwickfoldView* View() const { return view_; }
    ChartViewCommands* Commands() const { return commands_; }
    AnalysisDock* Analysis() const { return analysis_; }
    SheetCommands* Sheet() const { return sheet_; }
    ReadingFace* Reading() const { return reading_; }
    ChartState& State() { return state_; }
    ChartSettings& Settings() { return settings_; }
    const Clock& ClockSource() const { return *clock_; }
    QtMessageBox& Messages() { return messages_; }

public slots:
    // Command 57664: the about box, modal.
    void OnAppAbout();

private:
    void SetUpAnalysis();
    void SetUpSheet();
    void SetUpReading();
    // The reading chart's picture of that size, with the panel's flow, flights and the panel beside
    // it when `withAnalysis`.
    QImage ReadingPicture(QSize size, bool withAnalysis) const;
    void OnCommitData(QSessionManager& manager);
    // The factor and the place the window opens at: from the window profile, checked against the
    // screens.
    void PlaceFrame();
    void SaveWindow() const;

    std::unique_ptr<Clock> clock_;
    std::optional<int> scale_;
    ChartState state_{};
    ChartSettings settings_{};
    QtMessageBox messages_;
    std::unique_ptr<CTarnwickfoldDoc> document_;
    std::unique_ptr<CMainFrame> frame_;
    CTarnwickfoldView* view_ = nullptr;      // owned by the frame
    ChartViewCommands* commands_ = nullptr;  // owned by the view
    AnalysisDock* analysis_ = nullptr;       // owned by the frame
    SheetCommands* sheet_ = nullptr;         // owned by the application object
    ReadingFace* reading_ = nullptr;         // owned by the frame
    bool readingChosen_ = false;             // the reading face was chosen, in this run or before
    bool exited_ = false;
};

}  // namespace twf

#pragma once
// CMainFrame: the program's window, titled "紫微斗數", with the command bar above the chart view:
// the menus "檔案" (新命盤, 輸入, 紀錄, save and copy the chart's picture and text, print and export
// the chart sheet, 設定, quit),
// "顯示" (the display factor, the analysis panel) and "關於" (說明, the about box), opened with
// Alt+F, Alt+V and Alt+H, and the two hour-step tool buttons. Every command
// has a key (shell/command_keys.h for the form's and the tools'). The frame fits itself around the view: a change of
// the view's factor resizes the tool images and the whole window at once. 顯示 → 閱讀命盤 (Ctrl+R)
// shows the reading face in the canvas's place, in a window the user sizes freely.

#include <QImage>
#include <QMainWindow>

#include <QSize>

#include <array>
#include <optional>

#include "view/display_scale.h"

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;

namespace twf {

class CTarnwickfoldDoc;
class CTarnwickfoldView;

// The two faces of the chart the window shows.
enum class ChartFace { Canvas, Reading };

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // The frame takes the view as its one child.
    CMainFrame(CTarnwickfoldDoc& document, CTarnwickfoldView* view, QWidget* parent = nullptr);

    // Builds the command bar: the menu, the tool bar and its images, the shortcuts. Returns false,
    // and the frame must not be used, when a part of it cannot be made.
    bool Create();

    CTarnwickfoldDoc& Document() { return document_; }
    CTarnwickfoldView* View() const { return view_; }

    // Command 57664, "關於紫微斗數".
    QAction* AboutAction() const { return about_; }
    // Commands 32788 and 32789 of the tool bar.
    QAction* HourStepBackAction() const { return hourStepBack_; }
    QAction* HourStepForwardAction() const { return hourStepForward_; }
    // "新命盤" (Ctrl+N): the date entry for another person.
    QAction* NewChartAction() const { return newChart_; }
    // Ctrl+Q: closes the frame, which ends the program.
    QAction* QuitAction() const { return quit_; }
    // "另存圖片…" (Ctrl+S) and "複製圖片" (Ctrl+C); the application connects them.
    QAction* SavePictureAction() const { return savePicture_; }
    QAction* CopyPictureAction() const { return copyPicture_; }
    // "列印…" (Ctrl+P), "預覽列印…" and "匯出 PDF…" (Ctrl+Shift+E): the chart sheet; the application
    // connects them.
    QAction* PrintAction() const { return print_; }
    QAction* PrintPreviewAction() const { return printPreview_; }
    QAction* ExportPdfAction() const { return exportPdf_; }
    // "複製文字" (Ctrl+Shift+C) and the checkable "分析面板" (F9); the application connects them.
    QAction* CopyTextAction() const { return copyText_; }
    QAction* AnalysisPanelAction() const { return analysisPanel_; }
    // "放大" (Ctrl++, Ctrl+=), "縮小" (Ctrl+−) and the factors 1× to 4× (Ctrl+1 to Ctrl+4).
    // The checkable "閱讀命盤" (Ctrl+R), and "亮度符號", the reading chart's brightness as symbols.
    QAction* ReadingChartAction() const { return readingChart_; }
    QAction* BrightnessSymbolsAction() const { return brightnessSymbols_; }
    QAction* ZoomInAction() const { return zoomIn_; }
    QAction* ZoomOutAction() const { return zoomOut_; }
    QAction* ScaleAction(int scale) const;

    // What the frame adds around the view now, in logical pixels; before the window is first
    // shown the window manager's decorations are guessed.
    FrameChrome Chrome() const;
    // The largest factor whose window fits the available area of the window's screen (at least 1;
    // 4 without a screen). The zoom commands go no further, and the menu greys out the rest.
    int FittingScale() const;
    // Shows the view at this factor (see CTarnwickfoldView::SetScale), whether or not it fits.
    // A change of factor keeps the shown window on its screen (KeepOnScreen).
    void SetScale(int scale);
    // Moves the shown window back onto its screen's available area where it reaches past it, by
    // as little as it takes; nothing before the window is first shown.
    void KeepOnScreen();

    // The widget of the reading face; until one is given 閱讀命盤 does nothing.
    void SetReadingFace(QWidget* face);
    QWidget* ReadingFace() const { return readingFace_; }
    // Shows that face: the canvas at its factor in a window of fixed size, or the reading face in a
    // window the user sizes, at `readingSize` (the frame's size, as ReadingSize gives it) when one
    // is given, else at the size it had or one that fits the screen. The menu item follows.
    void SetFace(ChartFace face, std::optional<QSize> readingSize = std::nullopt);
    ChartFace Face() const { return face_; }
    // The window's size with the reading face: as it is while shown, else as it was last.
    QSize ReadingSize() const;

signals:
    // The frame was closed: the program is ending.
    void closed();
    // The face shown changed.
    void faceChanged(ChartFace face);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The tool images, the bars' font, the factor's menu items and the window's size, after a
    // change of factor.
    void FitToView();
    // A zoom command: to `scale` unless that is larger than the view's and does not fit.
    void Zoom(int scale);
    // Which factors the menu and the zoom keys offer on the window's screen now.
    void UpdateScaleCommands();
    QSize FittingReadingSize() const;
    QSize WithinScreen(QSize wanted) const;

    CTarnwickfoldDoc& document_;
    CTarnwickfoldView* view_;
    QToolBar* commandBar_ = nullptr;
    QAction* about_ = nullptr;
    QAction* hourStepBack_ = nullptr;
    QAction* hourStepForward_ = nullptr;
    QAction* quit_ = nullptr;
    QAction* newChart_ = nullptr;
    QAction* savePicture_ = nullptr;
    QAction* copyPicture_ = nullptr;
    QAction* copyText_ = nullptr;
    QAction* print_ = nullptr;
    QAction* printPreview_ = nullptr;
    QAction* exportPdf_ = nullptr;
    QAction* analysisPanel_ = nullptr;
    QAction* readingChart_ = nullptr;
    QAction* brightnessSymbols_ = nullptr;
    QAction* zoomIn_ = nullptr;
    QAction* zoomOut_ = nullptr;
    QActionGroup* scaleGroup_ = nullptr;
    std::array<QMenu*, 3> menus_{};
    std::array<QAction*, kMaxDisplayScale> scaleActions_{};
    QImage toolBitmap_;
    bool screenWatched_ = false;
    QWidget* readingFace_ = nullptr;
    ChartFace face_ = ChartFace::Canvas;
    QSize readingSize_;
};

}  // namespace twf

#pragma once

#include "app/app_session.h"
#include "app/command_table.h"
#include "app/ui/back_buffer_pages.h"
#include "app/ui/window_ground.h"
#include "settings/settings.h"
#include "settings/ui/options_panel.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class CollectionPanels;
class ExportFileDialog;
class HelpPanel;
class HintBubble;
class HintTracker;
class KeyDispatcher;
class PictureButton;
class PracticePresenter;
class PracticeSession;
class PracticePanel;
class PracticeView;
class ProgressController;
class SpeechController;
class SpeechOptionsSection;
class AloudController;
class ReciteController;
class TextFileOpener;
class TextFileSaver;

// The frameless main window: its painted chrome, the practice panel in the middle, the side
// toolbar, the panels laid over it, and the wiring that turns the mouse, the keys and the
// panels' requests into commands. The session holds the collection and the settings; the
// practice session holds the text on screen and the options of its look, and its presenter
// keeps the practice panel in step with it.
//
// Other panels plug in here: the collection, editor and help panels as overlays that cover
// the practice panel exactly (setOverlay), the options panel inside the practice panel
// (setOptionsPanel); the toolbar pictures only emit their requests.
class MainWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    // Corner diameter of the window's rounded shape while it is not in full screen.
    static constexpr int cornerDiameter = 50;

    enum class Overlay { Collection, Editor, Help };

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The faces the first paint sets its texts in: the title strip's, the captions' and the
    // practice text's.
    static QList<QFont> firstPaintFaces();

    // --- integration points -------------------------------------------------------------

    // Makes the panel a child of the window, laid exactly over the practice panel on every
    // layout pass; it starts hidden. Passing nullptr forgets the slot's panel.
    void setOverlay(Overlay kind, QWidget *panel);
    QWidget *overlay(Overlay kind) const;
    bool isOverlayVisible(Overlay kind) const;
    // Places the overlay over the practice panel, raises it and shows it.
    void showOverlay(Overlay kind);
    void hideOverlay(Overlay kind);
    // The panels now open, as the command table tells them apart.
    CommandTable::OpenPanels openPanels() const;

    // The options panel lies inside the practice panel; every layout pass hides it, and the
    // reveal bubble stays behind it while it is open.
    void setOptionsPanel(QWidget *panel);
    QWidget *optionsPanel() const { return m_optionsPanel; }
    // The display options, the hint bubble and the help panel this window puts in itself; the
    // help panel is made when it is first asked for.
    OptionsPanel *displayOptions() const;
    HintBubble *hintBubble() const { return m_hintBubble; }
    HelpPanel *helpPanel();

    PracticePanel *practicePanel() const { return m_panel; }
    PracticeView *practiceView() const;
    PracticeSession &practice() { return *m_practice; }
    const PracticeSession &practice() const { return *m_practice; }
    // The data folder, the collection and the settings of this run.
    AppSession &session() { return m_session; }
    // Listening and line runs.
    SpeechController *speech() const { return m_speech; }
    // The practice history's recorder, panel and browser states.
    ProgressController *progress() const { return m_progress; }
    // The collection browser and the text editor laid over the practice panel.
    CollectionPanels *collectionPanels() const { return m_collectionPanels; }
    // The recite panel and its result, laid over the practice panel below its title strip.
    ReciteController *recite() const { return m_recite; }
    AloudController *aloud() const { return m_aloud; }
    // Opens files from the dialog and from drops; saves texts as files.
    TextFileOpener *fileOpener() const { return m_fileOpener; }
    TextFileSaver *fileSaver() const { return m_fileSaver; }

    // The place of the text on screen in the collection list (settings key item).
    qsizetype currentItem() const { return m_currentItem; }

    bool hintsEnabled() const { return m_hintsEnabled; }
    bool isBottomBarShown() const;
    // Kept by the window itself: without a window manager the platform never confirms it.
    bool isFullScreenState() const { return m_fullScreen; }
    // What the settings file would receive if the window closed now.
    Settings currentSettings() const;

    // Where the hint bubble goes: the practice panel's bounds and the lower edge of the
    // practice view, in this window's coordinates.
    QRect practicePanelGeometry() const;
    int practiceViewBottom() const;
    int lineHeight() const;

    // For tests: a sink for the messages that would open a dialog.
    void setMessageHandler(std::function<void(const QString &)> handler);

public slots:
    // --- commands: what the toolbar, the labels, the keys and the panels ask for ----------
    // Carries the command out, whatever is open.
    void execute(Command command);
    // The command of a key, a picture or a label that obeys the keyboard's rule: nothing of
    // it while a panel takes the keys.
    void executeIfAvailable(Command command);

    void toggleBottomBar();
    void toggleFullScreen();

    // A text chosen from the collection or accepted in the editor: the title goes to the title
    // strip, the text to the view with new hidden words, and the window is laid out again.
    void loadText(const QString &title, const QString &text);
    // Selects the collection entry at the position and loads it.
    void loadItem(qsizetype position);

    void setHintsEnabled(bool on);
    void openOptions();
    // The keys N, W and H: a press and a click of the option label, shown or not.
    void pressOptionLabel(OptionsPanel::Option option);
    // Asks for a file name and saves the view there as HTML.
    void exportView();
    // Saves the view as HTML at once; a failure is reported to the user.
    bool exportViewTo(const QString &path);

    void layoutPass();

signals:
    // A press on the window's background and the bottom-bar toggle hide the hint bubble.
    void hideHintRequested();
    void hintsEnabledChanged(bool on);
    // After every layout pass, for the panels that keep their own scroll bars in step.
    void layoutPassed();
    // After every render that reached the view.
    void rendered();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void buildChrome();
    void connectKeys();
    void startUp();
    void prepareFirstShow();
    void applySettings(const Settings &settings);
    // Lays out and renders the long text the start held back until the first paint.
    void showTextAfterFirstPaint();
    // The same as loadItem(position), with the entry's text decoded already.
    void loadItem(qsizetype position, const QString &text);
    void saveSettings();
    void report(const QString &message);
    // A question in the message dialog; 1 for the first button.
    int ask(const QString &question, const QString &firstCaption, const QString &secondCaption);
    void attachCollectionPanels();
    void attachDisplayPanels();
    void attachSpeech();
    void attachProgress();
    void followBrowserCurrentItem();
    void attachFiles();
    void attachRecitePanel();
    void attachAloud();
    // The print preview of a worksheet of the text on screen, in its mode and amount.
    void previewWorksheet();
    void applyOption(OptionsPanel::Option option, bool on);
    void syncOptionLabels();
    void showHelp();

    void setWindowShape(int diameter);
    void placeChrome();
    void focusPracticeView();

    PracticePanel *m_panel = nullptr;
    PracticeSession *m_practice = nullptr;
    PracticePresenter *m_presenter = nullptr;
    ReciteController *m_recite = nullptr;
    AloudController *m_aloud = nullptr;
    PictureButton *m_titlePicture = nullptr;      // Image2
    PictureButton *m_closeButton = nullptr;       // Image3
    PictureButton *m_fontLarger = nullptr;        // Image4
    PictureButton *m_fontSmaller = nullptr;       // Image5
    PictureButton *m_collectionButton = nullptr;  // Image6
    PictureButton *m_addTextButton = nullptr;     // Image7
    PictureButton *m_editTextButton = nullptr;    // Image8
    PictureButton *m_helpButton = nullptr;        // Image9
    PictureButton *m_quickRevealButton = nullptr; // Image10
    PictureButton *m_optionsButton = nullptr;     // Image11
    PictureButton *m_bottomBarToggle = nullptr;   // Image12
    PictureButton *m_resizeGrip = nullptr;        // Image13
    KeyDispatcher *m_keyDispatcher = nullptr;
    SpeechController *m_speech = nullptr;
    ProgressController *m_progress = nullptr;
    SpeechOptionsSection *m_speechOptions = nullptr;
    CollectionPanels *m_collectionPanels = nullptr;
    TextFileOpener *m_fileOpener = nullptr;
    TextFileSaver *m_fileSaver = nullptr;

    std::array<QPointer<QWidget>, 3> m_overlays;
    QPointer<QWidget> m_optionsPanel;
    HintBubble *m_hintBubble = nullptr;
    HintTracker *m_hintTracker = nullptr;
    HelpPanel *m_helpPanel = nullptr;
    std::unique_ptr<ExportFileDialog> m_exportDialog;

    qsizetype m_currentItem = 0;
    bool m_shownOnce = false;
    WindowGround m_ground;
    BackBufferPages m_backBuffer;
    // The size and corner diameter the window shape was last set for.
    QSize m_shapeSize;
    int m_shapeDiameter = -1;
    // A long first text is put on screen once the window is: its item, and the amount the
    // settings restore (none on a first start).
    qsizetype m_itemAfterFirstPaint = -1;
    std::optional<int> m_amountAfterFirstPaint;
    bool m_hintsEnabled = true;

    AppSession m_session;
    std::function<void(const QString &)> m_messageHandler;

    // The manual move and resize, where the platform cannot run them itself.
    enum class Drag { None, Move, Resize };
    Drag m_drag = Drag::None;
    QPoint m_dragStart;
    QRect m_dragStartGeometry;
    // Where the window goes back to when it leaves full screen.
    QRect m_normalGeometry;
    bool m_fullScreen = false;
};

#pragma once

#include <QObject>
#include <QPointer>

class CollectionBrowser;
class CollectionListModel;
class CollectionStore;
class MessageDialog;
class TextEditor;
class QWidget;
struct DialogMessage;

// The collection browser and the text editor, laid over the practice panel of the main window
// and following its size, and the commands that join them to the collection: open the browser,
// load the current item, add a text from the clipboard, edit the current text, accept, and
// delete the selected texts. A failed save is told to the user; the change stays in the
// collection in memory and the next save writes it. The editor is made when it is first needed,
// so that the window's start does not build it.
class CollectionPanels final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionPanels)

public:
    // The panels become children of `window` and cover `practicePanel`, which must lie in it.
    CollectionPanels(CollectionStore &store, QWidget *window, QWidget *practicePanel,
                     QObject *parent = nullptr);

    CollectionBrowser *browser() const { return m_browser; }
    const CollectionStore &store() const { return m_store; }
    // The browser's rows; another part of the program may put a text beside each title.
    CollectionListModel *listModel() const { return m_model; }
    // Made when first asked for: it stays hidden until a text is added or edited.
    TextEditor *editor();

    bool isBrowserOpen() const;
    bool isEditorOpen() const;

    // True while the editor is open with a new text or with changes to the one it edits.
    bool hasUnacceptedText() const;

    // The list's focused item (-1 when the collection is empty), which the settings keep.
    int currentItem() const;
    // Makes `index` the current and only selected item; false when it is not in the list.
    bool selectItem(int index);

public slots:
    // Rebuilds the list from the collection; the first item becomes current, none selected.
    void refill();
    // Hides the browser and hands the current item's title and text to textLoaded().
    void loadCurrentItem();
    void openBrowser();
    void addFromClipboard();
    // Opens the editor on a new text, as the clipboard's text does (a drop of text).
    void addText(const QString &text);
    void editCurrent();
    void acceptEdit();
    void cancelEdit();
    void deleteSelected();
    // Asks for the selected texts to be saved as files.
    void saveSelected();

signals:
    void textLoaded(const QString &title, const QString &text);
    // An edit of a text was accepted (before the changed text is loaded).
    void textChanged(const QString &oldText, const QString &title, const QString &text);
    // The list positions of the texts to save as files, ascending.
    void saveAsFilesRequested(const QList<int> &positions);
    // A panel is about to cover the practice panel: the help and options panels should go.
    void panelOpening();
    // The editor has been made, hidden, over the practice panel.
    void editorMade(TextEditor *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int showMessage(const DialogMessage &message);
    void followPracticePanel();
    void showEditor();

    CollectionStore &m_store;
    QWidget *m_window = nullptr;
    QWidget *m_practicePanel = nullptr;
    CollectionListModel *m_model = nullptr;
    CollectionBrowser *m_browser = nullptr;
    TextEditor *m_editor = nullptr;
    QPointer<MessageDialog> m_dialog;
    // The text that Edit opened; Accept writes back to it.
    int m_editPosition = -1;
};

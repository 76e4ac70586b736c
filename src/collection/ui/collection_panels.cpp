/*
 * Carries commands between the browser, the editor and the collection store. Browser signals
 * arrive at slots that load, edit, delete or pass on list positions; an edit goes through the
 * editor and comes back in acceptEdit(), which writes it to the store, rebuilds the list, and then
 * loads the text or returns to the open browser. List positions are used directly as store
 * positions, so refill() has to follow a change of the store. m_editPosition ties the editor's
 * content to its record in EditCurrent mode.
 */
#include "collection/ui/collection_panels.h"

#include "collection/collection_list_model.h"
#include "collection/collection_store.h"
#include "collection/list_click_gesture.h"
#include "collection/title_rules.h"
#include "collection/ui/collection_browser.h"
#include "collection/ui/text_editor.h"
#include "dialogs/dialog_message.h"
#include "dialogs/ui/message_dialog.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QListView>
#include <QPlainTextEdit>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
// Texts are kept with CR LF between their lines, as the collection file has always held them.
QString storedForm(QString text)
{
    // Expects lines parted by a bare LF, as TextEditor::text() gives them: "a\nb" becomes
    // "a\r\nb", while a text already in CR LF form would get a second CR.
    text.replace(u'\n', u"\r\n"_s);
    return text;
}

// What a save said: its reason when it failed (the change stays in the collection in memory,
// and the next save writes it, unless nothing is written in this run), or its notice.
DialogMessage saveOutcome(const FileResult &result, const CollectionStore &store, bool deletion)
{
    const auto tr = [](const char *text) {
        return QCoreApplication::translate("CollectionPanels", text);
    };
    QString text = result.message();
    if (!result.ok()) {
        if (store.isReadOnly())
            text += u' ' % (deletion ? tr("The deletion holds until the program closes.")
                                     : tr("Your text is kept until the program closes."));
        else
            text += u' ' % (deletion ? tr("The deletion is kept for now; the next change saves it.")
                                     : tr("Your text is kept for now and saved with the next "
                                          "change."));
    }
    return {text, tr("Ok"), {}};
}
} // namespace

CollectionPanels::CollectionPanels(CollectionStore &store, QWidget *window, QWidget *practicePanel,
                                   QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_window(window)
    , m_practicePanel(practicePanel)
{
    m_model = new CollectionListModel(store, this);
    m_browser = new CollectionBrowser(window);
    m_browser->setModel(m_model);
    m_browser->hide();
    followPracticePanel();
    practicePanel->installEventFilter(this);

    connect(m_browser, &CollectionBrowser::loadDue, this, &CollectionPanels::loadCurrentItem);
    connect(m_browser, &CollectionBrowser::editRequested, this, &CollectionPanels::editCurrent);
    connect(m_browser, &CollectionBrowser::deleteRequested, this,
            &CollectionPanels::deleteSelected);
    connect(m_browser, &CollectionBrowser::saveRequested, this, &CollectionPanels::saveSelected);
}

TextEditor *CollectionPanels::editor()
{
    if (!m_editor) {
        // m_editor is set before followPracticePanel(), which skips a null editor, and
        // editorMade() comes last, when the editor is placed and connected.
        m_editor = new TextEditor(m_window);
        m_editor->hide();
        followPracticePanel();
        connect(m_editor, &TextEditor::accepted, this, &CollectionPanels::acceptEdit);
        connect(m_editor, &TextEditor::cancelled, this, &CollectionPanels::cancelEdit);
        emit editorMade(m_editor);
    }
    return m_editor;
}

bool CollectionPanels::isBrowserOpen() const
{
    return m_browser->isVisible();
}

bool CollectionPanels::isEditorOpen() const
{
    return m_editor && m_editor->isVisible();
}

int CollectionPanels::currentItem() const
{
    return m_browser->currentItem();
}

bool CollectionPanels::selectItem(int index)
{
    if (index < 0 || index >= m_browser->count())
        return false;
    m_browser->selectOnly(index);
    return true;
}

void CollectionPanels::refill()
{
    m_model->reload();
    m_browser->resetCurrent();
    // Filling the list used to leave the table on its last record; opening the browser before
    // the next load selects that record.
    if (m_store.count() > 0)
        m_store.select(m_store.count() - 1);
}

void CollectionPanels::loadCurrentItem()
{
    // Drops a click still waiting out its delay, so that a direct call is not followed by a second
    // load.
    m_browser->gesture()->cancel();
    if (m_browser->count() == 0)
        return;
    m_browser->hide();
    // When the list has rows but no current item, -1 becomes 0 and the first text is loaded.
    const int position = std::max(0, m_browser->currentItem());
    m_store.select(position);
    emit textLoaded(m_store.title(position), m_store.text(position));
}

void CollectionPanels::openBrowser()
{
    if (isEditorOpen()) {
        showMessage(DialogMessage::accessibleFromMainScreenOnly());
        return;
    }
    if (m_browser->count() == 0) {
        showMessage(DialogMessage::noTextsInList());
        return;
    }
    emit panelOpening();
    followPracticePanel();
    // With five texts, refill() leaves the store on position 4, so the browser opens on the last
    // one; after a load it opens on the loaded text. A position outside the list falls back to 0.
    const qsizetype cursor = m_store.currentPosition();
    m_browser->selectOnly(cursor >= 0 && cursor < m_browser->count() ? int(cursor) : 0);
    m_browser->show();
    m_browser->raise();
    m_browser->list()->setFocus();
}

void CollectionPanels::addFromClipboard()
{
    addText(QGuiApplication::clipboard()->text());
}

void CollectionPanels::addText(const QString &text)
{
    emit panelOpening();
    TextEditor *textEditor = editor();
    textEditor->setMode(TextEditor::Mode::AddNew);
    textEditor->pasteOverAll(text);
    textEditor->setTitleText(TitleRules::untitled());
    showEditor();
}

void CollectionPanels::editCurrent()
{
    emit panelOpening();
    TextEditor *textEditor = editor();
    textEditor->setMode(TextEditor::Mode::EditCurrent);
    // Kept apart from the list's current item, so that Accept writes to the record that was
    // opened. An empty list gives -1, which fails the range check in acceptEdit() and leads to
    // add().
    m_editPosition = m_browser->currentItem();
    m_store.select(m_editPosition);
    // An empty collection opens an empty text; Accept then adds it.
    textEditor->setTitleText(m_store.title(m_editPosition));
    textEditor->setText(m_store.text(m_editPosition));
    showEditor();
}

void CollectionPanels::acceptEdit()
{
    // Hidden first, so that hasUnacceptedText() is already false when the signals below go out.
    editor()->hide();
    const QString title = TitleRules::storedTitle(m_editor->titleText());
    // The editor shows the title as it is stored.
    if (title != m_editor->titleText())
        m_editor->setTitleText(title);
    const QString text = storedForm(m_editor->text());

    const bool changesExisting = m_editor->mode() == TextEditor::Mode::EditCurrent &&
                                 m_editPosition >= 0 && m_editPosition < m_store.count();
    // Read before change() replaces it, because textChanged() hands on the old text.
    const QString oldText = changesExisting ? m_store.text(m_editPosition) : QString();
    const FileResult result =
        changesExisting ? m_store.change(m_editPosition, title, text) : m_store.add(title, text);
    if (changesExisting)
        emit textChanged(oldText, title, text);

    // The collection in memory holds the text whatever the save did: the list follows it, so
    // that list positions keep matching the records, and the text is loaded as usual.
    refill();
    // refill() left nothing selected: an edited text is selected again at its position, an added
    // one at 0.
    selectItem(changesExisting ? m_editPosition : 0);
    if (isBrowserOpen())
        m_browser->list()->setFocus();
    else
        loadCurrentItem();
    if (!result.message().isEmpty())
        showMessage(saveOutcome(result, m_store, false));
}

bool CollectionPanels::hasUnacceptedText() const
{
    if (!isEditorOpen())
        return false;
    // The store holds CR LF, so the editor's LF text is converted before it is compared; otherwise
    // an untouched text of two lines would count as changed.
    const QString text = storedForm(m_editor->text());
    const bool editsExisting = m_editor->mode() == TextEditor::Mode::EditCurrent &&
                               m_editPosition >= 0 && m_editPosition < m_store.count();
    // Here Accept would add a new text, and only its content counts: a typed title with no text is
    // not reported.
    if (!editsExisting)
        return !text.isEmpty();
    return text != m_store.text(m_editPosition) ||
           m_editor->titleText() != m_store.title(m_editPosition);
}

void CollectionPanels::cancelEdit()
{
    editor()->hide();
    if (isBrowserOpen())
        m_browser->list()->setFocus();
}

void CollectionPanels::deleteSelected()
{
    const QList<int> selected = m_browser->selectedItems();
    if (selected.isEmpty()) {
        showMessage(DialogMessage::selectSomethingFirst());
        return;
    }
    const int answer = showMessage(DialogMessage::deleteSelectedItems());
    // Done before the answer is looked at, so that a refusal also puts the keyboard back on the
    // list.
    m_browser->list()->setFocus();
    if (answer != 1)
        return;

    // All positions go in one call, counted in the list as it stood: with 1 and 3 selected,
    // removing 1 on its own would turn 3 into 2.
    const FileResult result = m_store.remove(QList<qsizetype>(selected.begin(), selected.end()));
    refill();
    m_browser->list()->setFocus();
    if (!result.message().isEmpty())
        showMessage(saveOutcome(result, m_store, true));
}

void CollectionPanels::saveSelected()
{
    const QList<int> selected = m_browser->selectedItems();
    if (selected.isEmpty()) {
        showMessage(DialogMessage::selectSomethingFirst());
        return;
    }
    emit saveAsFilesRequested(selected);
    m_browser->list()->setFocus();
}

bool CollectionPanels::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_practicePanel &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        followPracticePanel();
    return QObject::eventFilter(watched, event);
}

int CollectionPanels::showMessage(const DialogMessage &message)
{
    if (!m_dialog)
        m_dialog = new MessageDialog(m_window);
    return m_dialog->showMessage(message, m_window);
}

void CollectionPanels::followPracticePanel()
{
    // Both panels are children of the window, so the practice panel's corner is turned into window
    // coordinates: at (10, 20) inside a container at (0, 30) it becomes (10, 50).
    const QRect area(m_practicePanel->mapTo(m_window, QPoint(0, 0)), m_practicePanel->size());
    m_browser->setGeometry(area);
    if (m_editor)
        m_editor->setGeometry(area);
}

void CollectionPanels::showEditor()
{
    // Callers go through editor() first, so m_editor is set by now. raise() below puts it above a
    // browser that is still open.
    followPracticePanel();
    m_editor->show();
    m_editor->raise();
    // Typing goes to the text, not to a control hidden under the editor.
    m_editor->textArea()->setFocus();
}

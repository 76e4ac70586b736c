#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class CollectionStore;
class QWidget;

// Saves texts of the collection as .txt files in a folder the user picks: one file per text,
// named from its title; files that are there already are replaced only when the user says so.
class TextFileSaver final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextFileSaver)

public:
    // The folder to save in, empty when the user cancelled.
    using FolderChooser = std::function<QString()>;
    // A question with the captions of its two buttons; true for the first.
    using Asker = std::function<bool(const QString &, const QString &, const QString &)>;
    using Reporter = std::function<void(const QString &)>;

    TextFileSaver(const CollectionStore &store, QWidget *window, QObject *parent = nullptr);

    // Tests answer in place of the dialogs.
    void setFolderChooser(FolderChooser choose) { m_chooseFolder = std::move(choose); }
    void setAsker(Asker ask) { m_ask = std::move(ask); }
    void setReporter(Reporter report) { m_report = std::move(report); }

public slots:
    // The texts at these list positions.
    void save(const QList<int> &positions);

private:
    QString chooseFolder();
    bool ask(const QString &question, const QString &yes, const QString &no);

    const CollectionStore &m_store;
    QWidget *m_window = nullptr;
    FolderChooser m_chooseFolder;
    Asker m_ask;
    Reporter m_report;
    QString m_lastFolder;
};

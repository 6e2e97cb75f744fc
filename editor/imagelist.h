#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

// Pictures under keys, in the order they were added; toolbars take their
// button pictures from it by key.
class ImageList
{
public:
    void add(const QString &key, const QIcon &picture);
    // A null icon for a key the list does not hold.
    QIcon picture(const QString &key) const;
    QStringList keys() const;

    // The editor's 21 pictures, 16 x 16, in their fixed order.
    static ImageList editorPictures();

private:
    struct Entry {
        QString key;
        QIcon picture;
    };
    QList<Entry> m_entries;
};

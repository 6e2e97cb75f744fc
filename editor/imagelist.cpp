/*
 * Keeps pictures as key and icon pairs in the order they were added, and finds one by a linear
 * search on its key. editorPictures fills such a list from toolbarIcon for a fixed set of keys.
 */
#include "imagelist.h"

#include "toolbaricon.h"

void ImageList::add(const QString &key, const QIcon &picture)
{
    // Duplicates are not checked: picture() returns the first entry with a key, while keys() lists
    // every entry.
    m_entries.append({key, picture});
}

QIcon ImageList::picture(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.key == key)
            return entry.picture;
    }
    // A default-built QIcon, which is null.
    return {};
}

QStringList ImageList::keys() const
{
    QStringList result;
    for (const Entry &entry : m_entries)
        result.append(entry.key);
    return result;
}

ImageList ImageList::editorPictures()
{
    static const char *const pictureKeys[] = {
        "Abandonner", "Valider", "Effacer", "Editer", "Ouvrir", "Couper", "Copier",
        "Coller", "Police", "Gauche", "Centre", "Droite", "CouleurFond", "Couleur_Ombre",
        "Inactif", "MargeAugmente", "MargeDiminue", "Puces", "Importer",
        // The tools beyond the design.
        "HautParleur", "ArretLecture", "Imprimer", "PDF",
    };
    ImageList list;
    // The array order becomes the order keys() reports.
    for (const char *key : pictureKeys) {
        const QString name = QString::fromLatin1(key);
        list.add(name, toolbarIcon(name));
    }
    return list;
}

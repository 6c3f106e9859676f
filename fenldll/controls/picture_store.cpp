#include "controls/picture_store.h"

#include <memory>
#include <mutex>

#include <QGuiApplication>
#include <QHash>

#include "controls/calendar_art.h"

namespace {

struct Store {
    std::recursive_mutex mutex;
    // Upper-case name -> the provider that draws it (providers are shared by their names).
    QHash<QString, std::shared_ptr<PictureRenderer>> providers;
    QHash<QString, QImage> cache;
    bool libraryRegistered = false;
};

Store &TheStore()
{
    static Store store;
    return store;
}

QString Key(const QString &name)
{
    return name.trimmed().toUpper();
}

// The library's own pictures join the store the first time anyone uses it, so that no
// start-up order between the library and the program matters.
void EnsureLibraryPictures(Store &store)
{
    if (store.libraryRegistered)
        return;
    store.libraryRegistered = true;
    RegisterCalendarPictures();
}

} // namespace

void RegisterPictureProvider(const QStringList &names, PictureRenderer render)
{
    Store &store = TheStore();
    std::lock_guard lock(store.mutex);
    auto shared = std::make_shared<PictureRenderer>(std::move(render));
    for (const QString &name : names) {
        const QString key = Key(name);
        store.providers.insert(key, shared);
        store.cache.remove(key);
    }
}

QImage Picture(const QString &name)
{
    Store &store = TheStore();
    std::lock_guard lock(store.mutex);
    EnsureLibraryPictures(store);
    const QString key = Key(name);
    if (auto cached = store.cache.constFind(key); cached != store.cache.constEnd())
        return *cached;
    auto provider = store.providers.constFind(key);
    if (provider == store.providers.constEnd())
        return {};
    // Drawing needs the fonts of a running application; before it exists nothing is
    // drawn (and nothing is kept, so a later request draws the picture).
    if (qGuiApp == nullptr)
        return {};
    // The renderer is called with the upper-case name so that it parses one spelling.
    QImage image = (**provider)(key);
    store.cache.insert(key, image);
    return image;
}

bool HasPicture(const QString &name)
{
    Store &store = TheStore();
    std::lock_guard lock(store.mutex);
    EnsureLibraryPictures(store);
    return store.providers.contains(Key(name));
}

QStringList PictureNames()
{
    Store &store = TheStore();
    std::lock_guard lock(store.mutex);
    EnsureLibraryPictures(store);
    QStringList names = store.providers.keys();
    names.sort();
    return names;
}

void ClearPictureCache()
{
    Store &store = TheStore();
    std::lock_guard lock(store.mutex);
    store.cache.clear();
}

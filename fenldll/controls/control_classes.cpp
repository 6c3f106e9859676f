/*
 * Maps window class names to the factories that make the widgets, and hangs numeric ids on widgets
 * so that they can be found again. IsWindowClass, CreateControl and WindowClassNames first bring
 * in the library's own classes. SetWindowClass does not, so a name taken before the first of those
 * calls keeps its factory, and the library's later registration of that name is refused.
 */
#include "controls/control_classes.h"

#include <QHash>
#include <QVariant>

#include "controls/calendar.h"
#include "controls/edit_controls.h"
#include "controls/picture_controls.h"

namespace {

struct ClassRegistry {
    QHash<QString, std::pair<unsigned short, ControlFactory>> classes;
    unsigned short nextAtom = 0xC000;
    bool libraryRegistered = false;
};

ClassRegistry &Registry()
{
    static ClassRegistry registry;
    return registry;
}

// A dynamic property, so a widget of whatever class can carry an id without a member for it.
const char kControlIdProperty[] = "fenlControlId";

// The library's own window classes exist from the first use of the registry on.
void EnsureLibraryClasses()
{
    ClassRegistry &registry = Registry();
    if (registry.libraryRegistered)
        return;
    // Set before the classes are added, so that a lookup made while registering does not start the
    // registration again.
    registry.libraryRegistered = true;
    RegisterWindowsStandardClass();
    const std::pair<const char *, ControlFactory> classes[] = {
        {"TAKKU", [](QWidget *parent) -> QWidget * { return new TAKKU(parent); }},
        {"Header", [](QWidget *parent) -> QWidget * { return new Header({}, parent); }},
        {"BmpDraw", [](QWidget *parent) -> QWidget * { return new BmpDraw({}, parent); }},
        {"BmpDraw2", [](QWidget *parent) -> QWidget * { return new BmpDraw2(parent); }},
        {"BmpButton", [](QWidget *parent) -> QWidget * { return new BmpButton({}, 0, parent); }},
        {"BmpButtonDLL", [](QWidget *parent) -> QWidget * { return new BmpButtonDLL({}, 0, parent); }},
        {"BmpButton2", [](QWidget *parent) -> QWidget * { return new BmpButton2({}, 0, parent); }},
        {"BmpButton2DLL", [](QWidget *parent) -> QWidget * { return new BmpButton2DLL({}, 0, parent); }},
        {"WLCalendar", [](QWidget *parent) -> QWidget * { return new WLCalendar(parent); }},
        {"WLCalendar2", [](QWidget *parent) -> QWidget * { return new WLCalendar2(parent); }},
        {"WLCalendar3", [](QWidget *parent) -> QWidget * { return new WLCalendar3(parent); }},
    };
    for (const auto &[name, factory] : classes)
        SetWindowClass(QString::fromLatin1(name), factory);
}

} // namespace

unsigned short SetWindowClass(const QString &className, ControlFactory factory)
{
    ClassRegistry &registry = Registry();
    // Identifiers run from 0xC000 to 0xFFFE; the counter stops at 0xFFFF, before it could wrap to
    // 0, the failure value. A refused call uses up no identifier.
    if (className.isEmpty() || !factory || registry.classes.contains(className) || registry.nextAtom == 0xFFFF)
        return 0;
    const unsigned short atom = registry.nextAtom++;
    registry.classes.insert(className, {atom, std::move(factory)});
    return atom;
}

bool IsWindowClass(const QString &className)
{
    EnsureLibraryClasses();
    return Registry().classes.contains(className);
}

QWidget *CreateControl(const QString &className, QWidget *parent)
{
    EnsureLibraryClasses();
    const auto found = Registry().classes.constFind(className);
    return found == Registry().classes.constEnd() ? nullptr : found->second(parent);
}

QStringList WindowClassNames()
{
    EnsureLibraryClasses();
    QStringList names = Registry().classes.keys();
    // The hash gives its keys in no fixed order.
    names.sort();
    return names;
}

void SetControlId(QWidget *control, int id)
{
    if (control)
        control->setProperty(kControlIdProperty, id);
}

int ControlId(const QWidget *control)
{
    return control ? control->property(kControlIdProperty).toInt() : 0;
}

// Searches all levels below window, not just its direct children, and returns the first match. A
// widget without an id reads as 0, so id 0 also matches widgets that were given none.
QWidget *FindControl(const QWidget *window, int id)
{
    if (!window)
        return nullptr;
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (ControlId(child) == id)
            return child;
    }
    return nullptr;
}

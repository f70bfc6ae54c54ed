// Prints the accessible names that start with PREFIX, one a line, of every program on the
// accessibility bus: how a script reads what a window's labels say. Exit code 1 when none match
// (or there is no accessibility bus).
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <cstdio>

namespace {

// The (service, object path) pair that names an accessible object on the bus. The operators below
// marshal it as a D-Bus structure, so replies can carry lists of them.
struct ObjectRef {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& out, const ObjectRef& ref) {
    out.beginStructure();
    out << ref.service << ref.path;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ObjectRef& ref) {
    in.beginStructure();
    in >> ref.service >> ref.path;
    in.endStructure();
    return in;
}

}  // namespace

// The macro specialises Qt's metatype template and so sits at global scope; the registrations in
// main then let QtDBus convert replies.
Q_DECLARE_METATYPE(ObjectRef)

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");

QList<ObjectRef> ChildrenOf(QDBusConnection& bus, const ObjectRef& ref) {
    QDBusInterface node(ref.service, ref.path.path(), kAccessible, bus);
    const QDBusReply<QList<ObjectRef>> reply = node.call(QStringLiteral("GetChildren"));
    // A failed call yields an empty list, so an unreachable node simply ends that branch.
    return reply.isValid() ? reply.value() : QList<ObjectRef>();
}

QString NameOf(QDBusConnection& bus, const ObjectRef& ref) {
    QDBusInterface properties(ref.service, ref.path.path(),
                              QStringLiteral("org.freedesktop.DBus.Properties"), bus);
    const QDBusReply<QDBusVariant> reply =
        properties.call(QStringLiteral("Get"), kAccessible, QStringLiteral("Name"));
    // Name is read through the standard Properties interface. A failure gives an empty string,
    // which matches only an empty prefix.
    return reply.isValid() ? reply.value().variant().toString() : QString();
}

// Depth-first, bounded so that a broken tree cannot keep the script waiting.
int PrintMatching(QDBusConnection& bus, const ObjectRef& ref, const QString& prefix, int depth) {
    // Nodes more than 12 levels below the root are skipped together with their subtrees.
    if (depth > 12) return 0;
    int found = 0;
    const QString name = NameOf(bus, ref);
    if (name.startsWith(prefix)) {
        std::printf("%s\n", name.toUtf8().constData());
        ++found;
    }
    for (const ObjectRef& child : ChildrenOf(bus, ref))
        found += PrintMatching(bus, child, prefix, depth + 1);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PREFIX\n", argv[0]);
        return 2;
    }
    // Both types must be registered before any call so that replies of structure lists can be
    // decoded into QList<ObjectRef>.
    qDBusRegisterMetaType<ObjectRef>();
    qDBusRegisterMetaType<QList<ObjectRef>>();
    QDBusInterface launcher(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                            QStringLiteral("org.a11y.Bus"), QDBusConnection::sessionBus());
    // The accessibility bus is separate from the session bus, and its address comes from
    // org.a11y.Bus. Without that service the program exits with 1.
    const QDBusReply<QString> address = launcher.call(QStringLiteral("GetAddress"));
    if (!address.isValid()) return 1;
    QDBusConnection bus = QDBusConnection::connectToBus(address.value(), QStringLiteral("a11y"));
    const ObjectRef root{QStringLiteral("org.a11y.atspi.Registry"),
                         QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    // The registry root lists the applications on the bus; the exit code is 0 only when at least
    // one name matched.
    return PrintMatching(bus, root, QString::fromUtf8(argv[1]), 0) > 0 ? 0 : 1;
}

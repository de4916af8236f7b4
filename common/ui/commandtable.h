// The one place where a subsystem plugs its windows into the client. Each subsystem registers,
// from its Register<Subsystem>Commands(CommandTable &) called in client/main.cpp:
//  - its commands by name ("Menu_zcgl_add", "TBtn_zcjc", "pop_BatchEditZc"): the right column
//    checked first and the handler that opens the window;
//  - the typed requests it answers (an entry dialog for an attached asset, the column dialog of
//    a grid key, ...): a plain struct declared in common, with a `Result` type.
// The main window looks every menu item, tool button, pop-up item and double-click up here and
// never links a subsystem; a name nobody registered says "该功能尚未提供。".
#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>

class QWidget;

namespace lumora {

class RegisterView;

// What a command's window gets from the one who runs it.
struct CommandContext {
    QWidget *parent = nullptr;            // the window its dialogs belong to
    RegisterView *registerView = nullptr; // the main window's register, when there is one
};

class CommandTable {
public:
    using Handler = std::function<void(const CommandContext &)>;

    // The program's table (tests add and remove what they need).
    static CommandTable &instance();

    // Registers or replaces a command. permission: the `operator` column checked before the
    // handler runs (empty: the handler checks what it needs itself).
    void add(const QString &name, const QString &permission, Handler handler);
    void remove(const QString &name);
    bool contains(const QString &name) const { return m_commands.contains(name); }
    QString permissionOf(const QString &name) const { return m_commands.value(name).permission; }
    QStringList names() const { return m_commands.keys(); }

    // Checks the right, then runs the handler; an unknown name says it is not provided yet. A
    // DbError escaping the handler goes to the standard error dialog. Returns true when the
    // handler ran.
    bool run(const QString &name, const CommandContext &context) const;

    // Typed requests: Request declares `using Result = ...;` (void for none).
    template <typename Request>
    void provide(std::function<typename Request::Result(const Request &, const CommandContext &)> handler)
    {
        m_requests[std::type_index(typeid(Request))] =
            std::make_shared<Provider<Request>>(std::move(handler));
    }
    template <typename Request> void withdraw() { m_requests.remove(std::type_index(typeid(Request))); }
    template <typename Request> bool provides() const
    {
        return m_requests.contains(std::type_index(typeid(Request)));
    }
    // Runs the provider of the request; nullopt when nobody provides it (the caller says so in
    // its own words, or uses NotProvided). For a void Result the value is true.
    template <typename Request>
    auto open(const Request &request, const CommandContext &context) const -> std::optional<
        std::conditional_t<std::is_void_v<typename Request::Result>, bool, typename Request::Result>>
    {
        const auto found = m_requests.constFind(std::type_index(typeid(Request)));
        if (found == m_requests.cend())
            return std::nullopt;
        const auto &provider = static_cast<const Provider<Request> &>(**found);
        if constexpr (std::is_void_v<typename Request::Result>) {
            provider.handler(request, context);
            return true;
        } else {
            return provider.handler(request, context);
        }
    }

    // What a command of a later part of the system says until it is there.
    static void NotProvided(QWidget *parent);

private:
    struct Command {
        QString permission;
        Handler handler;
    };
    struct ProviderBase {
        virtual ~ProviderBase() = default;
    };
    template <typename Request> struct Provider : ProviderBase {
        explicit Provider(std::function<typename Request::Result(const Request &, const CommandContext &)> h)
            : handler(std::move(h))
        {
        }
        std::function<typename Request::Result(const Request &, const CommandContext &)> handler;
    };

    QHash<QString, Command> m_commands;
    QHash<std::type_index, std::shared_ptr<ProviderBase>> m_requests;
};

} // namespace lumora

#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// Raised when the user cancels a question: it ends the whole command
// without a message. Only RunCommand catches it.
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "silent abort"; }
};

[[noreturn]] void Abort();

// Every command entry point (action, button, menu, drop, close) runs through
// this: a silent abort ends the command quietly, any other exception is shown
// in an error box. No exception crosses the event loop.
// Returns false when the command ended by an exception.
bool RunCommand(const std::function<void()> &command);

namespace CommandConnection {
template<typename Handler, typename Tuple, std::size_t... I>
constexpr bool invocableWith(std::index_sequence<I...>)
{
    return std::is_invocable_v<Handler &, std::tuple_element_t<I, Tuple>...>;
}

template<typename Handler, typename Tuple, std::size_t... I>
void call(Handler &handler, Tuple &arguments, std::index_sequence<I...>)
{
    handler(std::get<I>(arguments)...);
}

// Calls HANDLER with as many of the leading ARGUMENTS as it takes.
template<std::size_t N, typename Handler, typename Tuple>
void callWithLeading(Handler &handler, Tuple &arguments)
{
    static_assert(N <= std::tuple_size_v<Tuple>, "the handler does not fit the signal");
    if constexpr (invocableWith<Handler, Tuple>(std::make_index_sequence<N>()))
        call(handler, arguments, std::make_index_sequence<N>());
    else
        callWithLeading<N - 1>(handler, arguments);
}
} // namespace CommandConnection

// Connects SIGNAL of SENDER to HANDLER as a command entry point: HANDLER
// runs through RunCommand, with as many of the signal's arguments as it
// takes. CONTEXT ends the connection when it is destroyed, as with
// QObject::connect.
template<typename Sender, typename Signal, typename Handler>
QMetaObject::Connection ConnectCommand(
    const Sender *sender, Signal signal, const QObject *context, Handler handler)
{
    return QObject::connect(sender, signal, context,
        [handler = std::move(handler)](auto &&...arguments) mutable {
            auto all = std::forward_as_tuple(arguments...);
            RunCommand([&] {
                CommandConnection::callWithLeading<sizeof...(arguments)>(handler, all);
            });
        });
}

// How RunCommand shows an unexpected error; tests replace it.
using ErrorReporter = std::function<void(const QString &message)>;
void SetErrorReporter(ErrorReporter reporter);

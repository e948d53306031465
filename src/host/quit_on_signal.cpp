/*
 * Hands a signal over to the event loop through a socket pair: the handler writes a byte to one
 * end, and a notifier on the other end reads it and quits the application. The QGuiApplication
 * must already exist, since the notifier is its child.
 */
#include "host/quit_on_signal.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <csignal>

namespace {

int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte down the pipe; the event loop does the rest.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

void quitOnTerminationSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, qGuiApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qGuiApp, [] {
        char byte = 0;
        // Takes the byte out of the socket; left there, it would make the notifier fire again.
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[1], &byte, 1);
        QGuiApplication::quit();
    });
    // The handlers go in last, once the sockets and the notifier are ready to receive the byte.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
#else
void quitOnTerminationSignals() {}
#endif

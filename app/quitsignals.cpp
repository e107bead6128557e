// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// At file scope because a signal handler is given no object pointer: the handler writes to end 1,
// the notifier watches end 0.
int pipeEnds[2] = {-1, -1};

void OnSignal(int number)
{
    // write() may change errno, and the interrupted code may be about to read its own value.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}
} // namespace

QuitSignals::QuitSignals() : QObject(QCoreApplication::instance())
{
    // Non-blocking ends keep the handler from waiting on a full buffer and let the loop in
    // readPipe() stop once the socket is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0) {
        qWarning("lab2: no pipe for the signals: SIGTERM and SIGHUP end the program at once");
        return;
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGHUP})
        ::sigaction(number, &sa, nullptr);
}

QuitSignals *QuitSignals::Install()
{
    static QuitSignals *one = new QuitSignals;
    return one;
}

void QuitSignals::readPipe()
{
    unsigned char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1)
        emit received(byte);
}

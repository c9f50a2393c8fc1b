// SPDX-License-Identifier: GPL-3.0-or-later
#include "comport.h"

#include <algorithm>
#include <string>

namespace serial {

QString systemErrorText(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString words = length > 0 ? QString::fromWCharArray(text, int(length)).trimmed()
                               : QStringLiteral("Windows error %1").arg(error);
    LocalFree(text);
    return words;
}

namespace {

ComPort::SerialPortError openErrorOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ComPort::DeviceNotFoundError;
    // A port is open in one program at a time; another that has it open is refused so.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return ComPort::PermissionError;
    default:
        return ComPort::UnknownError;
    }
}

// The errors with which the driver answers once its device has gone: a USB adapter pulled out,
// or under Wine the other end of a pseudo-terminal closed. Every later call fails alike.
bool isDeviceGone(DWORD error)
{
    switch (error) {
    case ERROR_OPERATION_ABORTED:
    case ERROR_ACCESS_DENIED:
    case ERROR_BAD_COMMAND:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEVICE_REMOVED:
    case ERROR_GEN_FAILURE:
    case ERROR_INVALID_HANDLE:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_NOT_READY:
        return true;
    default:
        return false;
    }
}

// The driver's own path of a port name: COM10 and above are reached only so.
std::wstring devicePath(const QString &name)
{
    return (name.startsWith(QLatin1String("\\\\")) ? name : QStringLiteral("\\\\.\\") + name)
        .toStdWString();
}

// A read returns at once with what the driver holds; a write may take as long as its bytes take
// on the line, and a second more, before it counts as failed.
COMMTIMEOUTS timeoutsFor(qint32 rate)
{
    COMMTIMEOUTS timeouts = {};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutMultiplier = DWORD(10000 / std::max(rate, 1) + 1);
    timeouts.WriteTotalTimeoutConstant = 1000;
    return timeouts;
}

} // namespace

ComPort::ComPort(QObject *parent)
    : QIODevice(parent), m_ioEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    m_wait.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_waitDone.setHandle(m_wait.hEvent);
    m_waitDone.setEnabled(false);
    connect(&m_waitDone, &QWinEventNotifier::activated, this, &ComPort::waitEnded);
}

ComPort::~ComPort()
{
    close();
    m_waitDone.setEnabled(false);
    CloseHandle(m_wait.hEvent);
    CloseHandle(m_ioEvent);
}

void ComPort::fail(SerialPortError error, DWORD systemError)
{
    m_error = error;
    setErrorString(systemErrorText(systemError));
    emit errorOccurred(error);
}

bool ComPort::open(OpenMode mode)
{
    if (isOpen()) {
        m_error = OpenError;
        setErrorString(QStringLiteral("The port is already open"));
        emit errorOccurred(m_error);
        return false;
    }
    const DWORD access =
        (mode & ReadOnly ? GENERIC_READ : 0) | (mode & WriteOnly ? GENERIC_WRITE : 0);
    m_handle = CreateFileW(devicePath(m_name).c_str(), access, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        fail(openErrorOf(error), error);
        return false;
    }
    if (!configure() || !SetCommMask(m_handle, EV_RXCHAR)) {
        const DWORD error = GetLastError();
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        // A handle that takes no line settings is no serial port: a file, a printer.
        fail(UnsupportedOperationError, error);
        return false;
    }
    QIODevice::open(mode | Unbuffered);
    m_error = NoError;
    armWait();
    return true;
}

bool ComPort::configure()
{
    DCB line = {};
    line.DCBlength = sizeof(line);
    if (!GetCommState(m_handle, &line))
        return false;
    line.BaudRate = DWORD(m_baudRate);
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDsrSensitivity = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fErrorChar = FALSE;
    line.fNull = FALSE;
    line.fAbortOnError = FALSE;
    // Raised as a POSIX system raises them on opening: some adapters draw their power from them.
    line.fDtrControl = DTR_CONTROL_ENABLE;
    line.fRtsControl = RTS_CONTROL_ENABLE;
    COMMTIMEOUTS timeouts = timeoutsFor(m_baudRate);
    return SetCommState(m_handle, &line) && SetCommTimeouts(m_handle, &timeouts);
}

bool ComPort::setBaudRate(qint32 rate)
{
    const qint32 before = m_baudRate;
    m_baudRate = rate;
    if (!isOpen() || configure())
        return true;
    const DWORD error = GetLastError();
    m_baudRate = before;
    configure();
    fail(UnsupportedOperationError, error);
    return false;
}

void ComPort::armWait()
{
    ResetEvent(m_wait.hEvent);
    m_events = 0;
    m_waiting = true;
    if (!WaitCommEvent(m_handle, &m_events, &m_wait) && GetLastError() != ERROR_IO_PENDING) {
        m_waiting = false;
        fail(ResourceError, GetLastError());
        return;
    }
    // Done at once or later, the event tells, and the end is handled in one place.
    m_waitDone.setEnabled(true);
}

void ComPort::waitEnded()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    m_waitDone.setEnabled(false);
    DWORD unused = 0;
    if (!GetOverlappedResult(m_handle, &m_wait, &unused, FALSE)) {
        // Ended by the driver, not by the bytes: a device gone, or one that cannot be listened
        // to any more. Waiting again would fail again at once, for ever.
        fail(ResourceError, GetLastError());
        return;
    }
    qint64 got = 0;
    if (!readFromDriver(&got))
        return;
    armWait();
    if (got > 0)
        emit readyRead();
}

bool ComPort::readFromDriver(qint64 *got)
{
    *got = 0;
    COMSTAT status = {};
    DWORD lineErrors = 0;
    // A line that cannot be read cannot be listened to: it is as good as gone.
    if (!ClearCommError(m_handle, &lineErrors, &status)) {
        fail(ResourceError, GetLastError());
        return false;
    }
    const qint64 room = m_readBufferSize > 0
                            ? std::max<qint64>(0, m_readBufferSize - m_input.size())
                            : status.cbInQue;
    const DWORD wanted = DWORD(std::min<qint64>(room, status.cbInQue));
    if (wanted == 0)
        return true;
    const qsizetype before = m_input.size();
    m_input.resize(before + wanted);
    OVERLAPPED read = {};
    read.hEvent = m_ioEvent;
    DWORD count = 0;
    if (!ReadFile(m_handle, m_input.data() + before, wanted, &count, &read) &&
        (GetLastError() != ERROR_IO_PENDING ||
         !GetOverlappedResult(m_handle, &read, &count, TRUE))) {
        m_input.resize(before);
        fail(ResourceError, GetLastError());
        return false;
    }
    m_input.resize(before + qsizetype(count));
    *got = count;
    return true;
}

void ComPort::takeArrived()
{
    qint64 got = 0;
    if (isOpen() && readFromDriver(&got) && got > 0)
        emit readyRead();
}

qint64 ComPort::bytesAvailable() const
{
    return m_input.size() + QIODevice::bytesAvailable();
}

qint64 ComPort::readData(char *data, qint64 maxSize)
{
    const qsizetype count = qsizetype(std::min<qint64>(maxSize, m_input.size()));
    std::copy_n(m_input.constData(), count, data);
    m_input.remove(0, count);
    return count;
}

qint64 ComPort::writeData(const char *data, qint64 maxSize)
{
    OVERLAPPED write = {};
    write.hEvent = m_ioEvent;
    DWORD count = 0;
    if (!WriteFile(m_handle, data, DWORD(maxSize), &count, &write) &&
        (GetLastError() != ERROR_IO_PENDING ||
         !GetOverlappedResult(m_handle, &write, &count, TRUE))) {
        const DWORD error = GetLastError();
        fail(isDeviceGone(error) ? ResourceError : WriteError, error);
        return -1;
    }
    if (count < maxSize) {
        // The line did not take the bytes in the time they need: held by flow control or a
        // driver that has stopped.
        fail(WriteError, ERROR_TIMEOUT);
        return count > 0 ? qint64(count) : -1;
    }
    return count;
}

void ComPort::endWait()
{
    m_waitDone.setEnabled(false);
    if (!m_waiting)
        return;
    // Closing the handle under a wait that is still pending crashes Wine; the wait is ended, and
    // its end awaited, first.
    if (!SetCommMask(m_handle, 0))
        CancelIoEx(m_handle, &m_wait);
    DWORD unused = 0;
    GetOverlappedResult(m_handle, &m_wait, &unused, TRUE);
    m_waiting = false;
}

void ComPort::close()
{
    if (m_handle == INVALID_HANDLE_VALUE)
        return;
    QIODevice::close();
    endWait();
    CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    m_input.clear();
}

} // namespace serial

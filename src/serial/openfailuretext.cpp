// SPDX-License-Identifier: GPL-3.0-or-later
#include "openfailuretext.h"

#include <QCoreApplication>

#include "serial/deviceaccess.h"
#include "serial/devicenode.h"
#include "serial/portinfo.h"
#include "serial/systemreason.h"

namespace serial {

// Turns a diagnosed OpenFailure into text for the user. The kind picks the sentence in reasonText,
// and the failure's optional fields choose between its variants, so an empty link, group, owner or
// holder list is information in itself. openFailureText and explanation both build on reasonText
// and may put the port's name in front. The sentences of reasonText share one translation context,
// while what explanation adds of its own stays outside translation.
QString serverText(const QString &port, const QString &address)
{
    return QCoreApplication::translate("serial::OpenFailure", "%1 经网络连接串口服务器 %2")
        .arg(port, address);
}

QString portText(const QString &port, const QString &device)
{
    // Windows' COM4 is its device's own name, not to be said twice.
    return port.isEmpty() || port == device
               ? device
               : QCoreApplication::translate("serial::OpenFailure", "%1（%2）").arg(port, device);
}

QString adapterGoneText(const QString &port)
{
    return QCoreApplication::translate("serial::OpenFailure",
                                       "串口%1未连接，请确定转换器是否已插好，插好后自动恢复通信")
        .arg(port);
}

// Kinds with a sentence of their own return from their case; Other leaves the switch for the
// general one at the end. Where several values go in, they are passed to a single arg call, which
// replaces the markers in one pass, so a percent sign in a path or program name is not taken for a
// marker.
QString reasonText(const OpenFailure &failure)
{
    switch (failure.kind) {
    case OpenFailure::Kind::NoSuchDevice:
        // With a link, both it and its target are named, as the user may know the port by the link
        // alone.
        if (!failure.link.isEmpty())
            return QCoreApplication::translate("serial::OpenFailure",
                                               "链接 %1 指向的 %2 不存在：请检查转换器是否插好。")
                .arg(failure.link, failure.device);
        return QCoreApplication::translate("serial::OpenFailure",
                                           "%1 不存在：请检查转换器是否插好、端口是否选对。")
            .arg(failure.device);
    case OpenFailure::Kind::NotASerialPort:
        return QCoreApplication::translate("serial::OpenFailure",
                                           "%1 不是串口，而是%2：请检查端口是否选对。")
            .arg(failure.device, nodeName(failure.node));
    case OpenFailure::Kind::PermissionDenied:
        // Tested before the owner: a known group is the simpler remedy. %2 stands twice, so the
        // same name fills the sentence and the command.
        if (!failure.group.isEmpty())
            return QCoreApplication::translate(
                       "serial::OpenFailure",
                       "无权使用 %1：请把当前用户加入 %2 组（sudo usermod -aG %2 "
                       "$USER），然后注销并重新登录。")
                .arg(failure.device, failure.group);
        // With neither group nor owner known there is no remedy to name, only the refusal.
        if (failure.owner.isEmpty())
            return QCoreApplication::translate("serial::OpenFailure", "无权使用 %1。")
                .arg(failure.device);
        // Joining a group does not help until the device belongs to one, so the udev rule comes
        // first and the command second. %4 becomes the sentence on USB adapters, or nothing for
        // other devices.
        return QCoreApplication::translate(
                   "serial::OpenFailure",
                   "无权使用 %1，只有 %2 能打开它：可用 udev 规则把它交给 %3 组，"
                   "再把当前用户加入该组（sudo usermod -aG %3 $USER），"
                   "然后注销并重新登录。%4")
            .arg(failure.device, failure.owner, SerialPortGroup,
                 failure.usbAdapter ? QCoreApplication::translate("serial::OpenFailure",
                                                                  "此类 USB 转换器通常属于该组。")
                                    : QString());
    case OpenFailure::Kind::Busy:
        if (failure.holders.isEmpty())
            return QCoreApplication::translate("serial::OpenFailure",
                                               "%1 正被其他程序占用，请先关闭该程序。")
                .arg(failure.device);
        return QCoreApplication::translate("serial::OpenFailure",
                                           "%1 正被 %2 占用，请先关闭该程序。")
            .arg(failure.device,
                 failure.holders.join(QCoreApplication::translate("serial::OpenFailure", "、")));
    case OpenFailure::Kind::ServerSilent:
        return QCoreApplication::translate(
                   "serial::OpenFailure",
                   "串口服务器 %1 无应答（%2）：请检查它是否通电、已联网，地址和端口是否正确。")
            .arg(failure.device, failure.systemText);
    case OpenFailure::Kind::NotAnRtuServer:
        if (failure.device.startsWith(QLatin1String("modbus-tcp://"), Qt::CaseInsensitive))
            return QCoreApplication::translate(
                       "serial::OpenFailure",
                       "%1 是 Modbus TCP 地址，而本窗口收发的是 Modbus RTU 帧：请链接到串口服务器"
                       "透明传输串口数据的端口（tcp://主机:端口）。")
                .arg(failure.device);
        return QCoreApplication::translate("serial::OpenFailure",
                                           "%1 不是完整的串口服务器地址：应为 tcp://主机:端口。")
            .arg(failure.device);
    case OpenFailure::Kind::Other:
        break;
    }
    return QCoreApplication::translate("serial::OpenFailure", "%1：%2")
        .arg(failure.device, systemReason(failure.error, failure.systemText));
}

QString openFailureText(const OpenFailure &failure)
{
    // Not a wrong port but its adapter gone; the diagnostics window, which shows no port list,
    // learns which port from this alone.
    if (isAway(failure) && !failure.link.isEmpty() && !failure.port.isEmpty())
        return failure.port + QCoreApplication::translate("serial::OpenFailure", "：") +
               reasonText(failure);
    return reasonText(failure);
}

// The port's name goes in front whatever the kind, where openFailureText adds it only for a linked
// port that is away. With port COM4 the line begins "COM4: "; with no port name it is the bare
// text.
QString explanation(const OpenFailure &failure)
{
    QString text;
    switch (failure.kind) {
    case OpenFailure::Kind::NoSuchDevice:
        text = reasonText(failure);
        if (!failure.link.isEmpty())
            text += QStringLiteral(" (hv7140k ports lists the ports present)");
        break;
    case OpenFailure::Kind::NotASerialPort:
        text = reasonText(failure) + QStringLiteral(" (hv7140k ports lists the ports present)");
        break;
    case OpenFailure::Kind::PermissionDenied:
    case OpenFailure::Kind::Busy:
    case OpenFailure::Kind::ServerSilent:
    case OpenFailure::Kind::NotAnRtuServer:
        text = reasonText(failure);
        break;
    case OpenFailure::Kind::Other:
        // The system's own words, as a search for them finds them.
        text = QStringLiteral("%1: %2").arg(failure.device, failure.systemText);
        break;
    }
    return failure.port.isEmpty() ? text : failure.port + QStringLiteral(": ") + text;
}

} // namespace serial

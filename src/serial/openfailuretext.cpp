#include "openfailuretext.h"

#include "serial/portinfo.h"

namespace serial {

QString openFailureText(const OpenFailure &failure)
{
    switch (failure.kind) {
    case OpenFailure::Kind::NoSuchDevice:
        // Not a wrong port but its adapter gone; the diagnostics window, which shows no port
        // list, learns which port from this alone.
        if (!failure.link.isEmpty())
            return (failure.port.isEmpty() ? QString() : failure.port + QStringLiteral("：")) +
                   QStringLiteral("链接 %1 指向的 %2 不存在：请检查转换器是否插好。")
                       .arg(failure.link, failure.device);
        return QStringLiteral("%1 不存在：请检查转换器是否插好、端口是否选对。")
            .arg(failure.device);
    case OpenFailure::Kind::PermissionDenied:
        if (failure.group.isEmpty())
            return QStringLiteral("无权使用 %1。").arg(failure.device);
        return QStringLiteral("无权使用 %1：请把当前用户加入 %2 组（sudo usermod -aG %2 $USER），"
                              "然后注销并重新登录。")
            .arg(failure.device, failure.group);
    case OpenFailure::Kind::Busy:
        if (failure.holders.isEmpty())
            return QStringLiteral("%1 正被其他程序占用，请先关闭该程序。").arg(failure.device);
        return QStringLiteral("%1 正被 %2 占用，请先关闭该程序。")
            .arg(failure.device, failure.holders.join(QStringLiteral("、")));
    case OpenFailure::Kind::Other:
        break;
    }
    return QStringLiteral("%1：%2").arg(failure.device, failure.systemText);
}

} // namespace serial

// SPDX-License-Identifier: GPL-3.0-or-later
#include "controltable.h"

#include <QtGlobal>

namespace app {

using operations::Field;
using operations::Light;

namespace {

using K = ControlKind;

// One row a line, however long.
// clang-format off
const ControlRow kRows[] = {
    // Top level
    {"Frame10", K::Frame, nullptr, QT_TRANSLATE_NOOP("app::Controls", "MODBUS设置"), 120, 120, 6375, 735},
    {"Frame2", K::Frame, nullptr, QT_TRANSLATE_NOOP("app::Controls", "观察窗"), 120, 960, 6495, 4935},
    {"Frame5", K::Frame, nullptr, QT_TRANSLATE_NOOP("app::Controls", "串口设置"), 6840, 120, 5835, 780},
    {"Frame12", K::Frame, nullptr, QT_TRANSLATE_NOOP("app::Controls", "设备地址修改操作"), 6840, 960, 8415, 1335},
    {"Frame7", K::Frame, nullptr, QT_TRANSLATE_NOOP("app::Controls", "参数"), 6840, 2400, 8415, 3495},
    {"frame3", K::Frame, nullptr, QT_TRANSLATE_NOOP("app::Controls", "温度两点法校准"), 120, 6000, 15132, 3015},
    {"Frame1", K::Frame, nullptr, QT_TRANSLATE_NOOP("app::Controls", "二次开发命令观察窗口"), 0, 9120, 15252, 1695},
    {"Label4", K::Label, nullptr, QT_TRANSLATE_NOOP("app::Controls", "本产品由%1开发 联系电话： %2 网址：%3"), 120, 10920, 12375, 255, {}, MakerDetails},

    // MODBUS设置
    {"Label8(0)", K::Label, "Frame10", QT_TRANSLATE_NOOP("app::Controls", "设备地址"), 120, 360, 855, 255},
    {"txtStationID", K::Field, "Frame10", "2", 840, 360, 495, 270, Field::Station, Centred},
    {"Label8(3)", K::Label, "Frame10", QT_TRANSLATE_NOOP("app::Controls", "功 能 码"), 1560, 360, 855, 255},
    {"txtFunID", K::Field, "Frame10", "3", 2280, 360, 495, 270, Field::Function, Centred},
    {"Label8(1)", K::Label, "Frame10", QT_TRANSLATE_NOOP("app::Controls", "超始地址"), 2880, 360, 855, 255},
    {"txtStartID", K::Field, "Frame10", "0", 3600, 360, 495, 270, Field::StartRegister, Centred},
    {"Label8(2)", K::Label, "Frame10", QT_TRANSLATE_NOOP("app::Controls", "数据长度"), 4320, 360, 735, 255},
    {"txtDataLength", K::Field, "Frame10", "2", 5040, 360, 495, 270, Field::RegisterCount, Centred},

    // 观察窗
    {"Frame6", K::Frame, "Frame2", QT_TRANSLATE_NOOP("app::Controls", "运行状态指示"), 120, 240, 5895, 615},
    {"Picture2", K::Picture, "Frame6", "", 120, 240, 900, 255},
    // The lamps lie on one spot; the last created is in front: green, then yellow, then red.
    {"imgNotConnected", K::Image, "Picture2", ":/lamps/red.png", 360, 0, 225, 240, Light::Red, Plain, QT_TRANSLATE_NOOP("app::Controls", "数据采集通讯状态指示")},
    {"ImgYellow", K::Image, "Picture2", ":/lamps/yellow.png", 360, 0, 240, 240, Light::Yellow, Plain, QT_TRANSLATE_NOOP("app::Controls", "数据采集通讯状态指示")},
    {"imgConnected", K::Image, "Picture2", ":/lamps/green.png", 360, 0, 240, 240, Light::Green, Plain, QT_TRANSLATE_NOOP("app::Controls", "数据采集通讯状态指示")},
    {"lblErrCounter", K::Label, "Frame6", "0", 1200, 240, 855, 255, Field::EventCount, Centred, QT_TRANSLATE_NOOP("app::Controls", "误码率")},
    {"Line1(0)", K::Line, "Frame6", "", 2160, 240, 2040, 480},
    {"lblCounter", K::Label, "Frame6", "0", 2280, 240, 735, 255, Field::PollCount, Centred, QT_TRANSLATE_NOOP("app::Controls", "测试统计")},
    {"PictureShow", K::Picture, "Frame2", "", 120, 960, 5895, 2055, {}, Bordered},
    {"lblDanWei(2)", K::Label, "PictureShow", QT_TRANSLATE_NOOP("app::Controls", "水  分"), 600, 360, 1455, 495, {}, UnitFont},
    {"txtValue(0)", K::Field, "PictureShow", "0", 3120, 360, 1935, 420, Field::Value0, Centred | ValueFont},
    {"lblDanWei(0)", K::Label, "PictureShow", "%", 5160, 360, 495, 375, {}, UnitFont | RedText},
    {"lblDanWei(1)", K::Label, "PictureShow", QT_TRANSLATE_NOOP("app::Controls", "温  度"), 600, 1200, 1335, 495, {}, UnitFont},
    {"txtValue(1)", K::Field, "PictureShow", "0", 3120, 1200, 1935, 420, Field::Value1, Centred | ValueFont},
    {"lblDanWei(3)", K::Label, "PictureShow", "℃", 5160, 1200, 495, 495, {}, UnitFont | RedText},
    // Below the panel's lower edge: they take values but are never seen.
    {"txtValue(2)", K::Field, "PictureShow", "0", 3240, 3240, 1935, 420, Field::Value2, Centred | ValueFont},
    {"txtValue(3)", K::Field, "PictureShow", "0", 1800, 3840, 2895, 780, Field::Value3, Centred | ValueFont},
    {"Label8(4)", K::Label, "Frame2", QT_TRANSLATE_NOOP("app::Controls", "定时时长(ms)"), 960, 3360, 1215, 255},
    {"txtTimerSet", K::Field, "Frame2", "1000", 2400, 3360, 615, 270, Field::PollInterval},
    {"comDoOnce", K::Button, "Frame2", QT_TRANSLATE_NOOP("app::Controls", "单次"), 600, 3840, 1440, 600, Button{Action::MeasureOnce}, BigButtonFont},
    {"cmdOneM", K::Button, "Frame2", QT_TRANSLATE_NOOP("app::Controls", "循环"), 2520, 3840, 1560, 600, Button{Action::StartPolling}, BigButtonFont},
    {"cmdStopOnce", K::Button, "Frame2", QT_TRANSLATE_NOOP("app::Controls", "停止"), 4560, 3840, 1320, 600, Button{Action::StopPolling}, BigButtonFont},

    // 串口设置
    {"Label3", K::Label, "Frame5", QT_TRANSLATE_NOOP("app::Controls", "串口号"), 120, 240, 615, 255},
    {"Combo1", K::List, "Frame5", "COM4", 720, 240, 1095, 300, Choice::Port},
    {"Label5(2)", K::Label, "Frame5", QT_TRANSLATE_NOOP("app::Controls", "波特率"), 2040, 240, 615, 255},
    {"Combo2", K::List, "Frame5", "19200", 2640, 240, 1095, 300, Choice::Rate},
    {"cmdCom", K::Button, "Frame5", QT_TRANSLATE_NOOP("app::Controls", "保存设置"), 4080, 120, 1095, 495, Button{Action::SaveSettings}},

    // 设备地址修改操作
    {"Label2(7)", K::Label, "Frame12", QT_TRANSLATE_NOOP("app::Controls", "将地址       改为"), 360, 480, 1575, 255},
    {"txtSetID(0)", K::Field, "Frame12", "1", 960, 480, 435, 270, Field::CurrentAddress},
    {"txtSetID(1)", K::Field, "Frame12", "1", 2280, 480, 555, 270, Field::NewAddress},
    {"Label2(13)", K::Label, "Frame12", QT_TRANSLATE_NOOP("app::Controls", "地址值范围为：1-250"), 360, 840, 1815, 255, {}, RedText},
    {"cmdChangeID", K::Button, "Frame12", QT_TRANSLATE_NOOP("app::Controls", "执行"), 4080, 240, 1215, 495, Button{Action::ChangeAddress}},
    {"cmdReadAdd", K::Button, "Frame12", QT_TRANSLATE_NOOP("app::Controls", "读地址"), 5520, 240, 1215, 495, Button{Action::QueryAddress}},

    // 参数
    {"lblsetValue(0)", K::Label, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "水分量程缩放系数"), 240, 360, 1455, 255},
    {"txtsetValue(0)", K::Field, "Frame7", "1.0000", 1680, 360, 975, 270, Field::Parameter0, Centred},
    {"Label2(1)", K::Label, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "值范围为：0.2000-5.0000"), 2760, 360, 2655, 255, {}, RedText},
    {"cmdREAD(0)", K::Button, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "读出"), 5520, 240, 1215, 495, Button{Action::ReadParameter, 0}},
    {"cmdSet(0)", K::Button, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "写入"), 6840, 240, 1215, 495, Button{Action::WriteParameter, 0}},
    {"lblsetValue(1)", K::Label, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "水分偏移校准值"), 240, 960, 1455, 255},
    {"txtsetValue(1)", K::Field, "Frame7", "0.00", 1680, 960, 975, 270, Field::Parameter1, Centred},
    {"Label2(3)", K::Label, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "值范围为：1000到64535"), 2880, 960, 2535, 255, {}, RedText},
    {"cmdREAD(1)", K::Button, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "读出"), 5520, 840, 1215, 495, Button{Action::ReadParameter, 1}},
    {"cmdSet(1)", K::Button, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "设置"), 6840, 840, 1215, 495, Button{Action::WriteParameter, 1}},
    {"lblsetValue(2)", K::Label, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "水分最大值"), 240, 1560, 1455, 255},
    {"txtsetValue(2)", K::Field, "Frame7", "100", 1680, 1560, 975, 270, Field::Parameter2, Centred},
    {"Label2(6)", K::Label, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "值范围为：1000-10000"), 2760, 1560, 2655, 255, {}, RedText},
    {"cmdREAD(2)", K::Button, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "读出"), 5520, 1560, 1215, 495, Button{Action::ReadParameter, 2}},
    {"cmdSet(2)", K::Button, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "设置"), 6840, 1560, 1215, 495, Button{Action::WriteParameter, 2}},
    {"lblsetValue(3)", K::Label, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "水分最小值"), 240, 2160, 1455, 255},
    {"txtsetValue(3)", K::Field, "Frame7", "0", 1680, 2160, 975, 270, Field::Parameter3, Centred},
    {"Label2(0)", K::Label, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "值范围为：0-1000"), 2760, 2280, 2655, 255, {}, RedText},
    {"cmdREAD(3)", K::Button, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "读出"), 5520, 2160, 1215, 495, Button{Action::ReadParameter, 3}},
    {"cmdSet(3)", K::Button, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "设置"), 6840, 2160, 1215, 495, Button{Action::WriteParameter, 3}},
    {"lblsetValue(4)", K::Label, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "硬件量程设置"), 240, 2760, 1455, 255},
    {"txtsetValue(6)", K::Field, "Frame7", "0", 1680, 2760, 975, 270, Field::Parameter6, Centred},
    {"cmdREAD(6)", K::Button, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "读出"), 5520, 2760, 1215, 495, Button{Action::ReadParameter, 6}},
    {"cmdSet(6)", K::Button, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "设置"), 6840, 2760, 1215, 495, Button{Action::WriteParameter, 6}},
    {"Label2(2)", K::Label, "Frame7", QT_TRANSLATE_NOOP("app::Controls", "值只有为1、2、3，1(0-100%) 2(0-50%) 3(0-25%)"), 240, 3120, 5055, 255, {}, RedText},

    // 温度两点法校准
    {"lblAlarm(6)", K::Label, "frame3", QT_TRANSLATE_NOOP("app::Controls", "低温点"), 120, 600, 615, 255, {}, RedText | ButtonFace},
    {"Line1(2)", K::Line, "frame3", "", 720, 240, 720, 1200, {}, RedText},
    {"Label2(5)", K::Label, "frame3", QT_TRANSLATE_NOOP("app::Controls", "1.将PT100放入低温环境中，比如度冰水混合物中，用精确的万用表量出此时的电阻值 RL="), 840, 240, 5415, 615, {}, Wraps},
    {"txtRL", K::Field, "frame3", "100", 2760, 480, 735, 270, Field::LowTrue},
    {"Label14", K::Label, "frame3", QT_TRANSLATE_NOOP("app::Controls", "2.在相同的低温环境中，接到设备上，读出此时的电阻值 RA="), 840, 840, 4215, 495, {}, Wraps},
    {"txtRA", K::Field, "frame3", "0", 1680, 1080, 1095, 270, Field::LowReading},
    {"cmdRead0", K::Button, "frame3", QT_TRANSLATE_NOOP("app::Controls", "读阻值"), 5160, 840, 1095, 375, Button{Action::ReadLowPoint}},
    {"lblAlarm(7)", K::Label, "frame3", QT_TRANSLATE_NOOP("app::Controls", "高温点"), 120, 1920, 615, 255, {}, RedText | ButtonFace},
    {"Line1(1)", K::Line, "frame3", "", 720, 1800, 720, 2280, {}, RedText},
    {"Label9", K::Label, "frame3", QT_TRANSLATE_NOOP("app::Controls", "1.将PT100放入高温环境中，比如60度，用精确万用表量出此时的电阻值  RH="), 840, 1680, 5175, 495, {}, Wraps},
    {"TXTRH", K::Field, "frame3", "138.5", 2160, 1920, 735, 270, Field::HighTrue},
    {"Label10", K::Label, "frame3", QT_TRANSLATE_NOOP("app::Controls", "2.在相同的高温环境中，接到设备上，读出此时的电阻值 RB="), 840, 2280, 3375, 495, {}, Wraps},
    {"txtRB", K::Field, "frame3", "0", 2520, 2520, 1095, 270, Field::HighReading},
    {"txtRead100", K::Button, "frame3", QT_TRANSLATE_NOOP("app::Controls", "读阻值"), 5040, 2280, 1095, 375, Button{Action::ReadHighPoint}},
    {"Line2", K::Line, "frame3", "", 6600, 720, 6600, 2640},
    {"Label12", K::Label, "frame3", QT_TRANSLATE_NOOP("app::Controls", "斜率计算公式：LA=(RH-RL)/(RA-RB)"), 6720, 240, 3135, 255},
    {"Label13", K::Label, "frame3", QT_TRANSLATE_NOOP("app::Controls", "偏移量计算公式：OF=RH-RB*LA"), 6720, 480, 3135, 255},
    {"lblAlarm(0)", K::Label, "frame3", QT_TRANSLATE_NOOP("app::Controls", "斜率   LA="), 6720, 840, 1095, 255},
    {"txtsetValue(4)", K::Field, "frame3", "1", 7680, 840, 975, 270, Field::Parameter4, Centred},
    {"cmdREAD(4)", K::Button, "frame3", QT_TRANSLATE_NOOP("app::Controls", "读出"), 9120, 720, 975, 375, Button{Action::ReadParameter, 4}},
    {"cmdSet(4)", K::Button, "frame3", QT_TRANSLATE_NOOP("app::Controls", "设置"), 10440, 720, 975, 375, Button{Action::WriteParameter, 4}},
    {"lblAlarm(4)", K::Label, "frame3", QT_TRANSLATE_NOOP("app::Controls", "此值为10000时，实际系数为1，LA'=LA/10000(值范围为5000-15000)"), 6720, 1200, 5655, 255},
    {"lblAlarm(1)", K::Label, "frame3", QT_TRANSLATE_NOOP("app::Controls", "偏移量 OF="), 6720, 1650, 975, 255},
    {"txtsetValue(5)", K::Field, "frame3", "1", 7680, 1560, 975, 270, Field::Parameter5, Centred},
    {"cmdREAD(5)", K::Button, "frame3", QT_TRANSLATE_NOOP("app::Controls", "读出"), 9120, 1560, 975, 375, Button{Action::ReadParameter, 5}},
    {"cmdSet(5)", K::Button, "frame3", QT_TRANSLATE_NOOP("app::Controls", "设置"), 10440, 1560, 975, 375, Button{Action::WriteParameter, 5}},
    {"lblAlarm(5)", K::Label, "frame3", QT_TRANSLATE_NOOP("app::Controls", "此值为5000时实际偏移量为0欧，实际偏移量为LF'=(5000-LF)/100欧,值范围为0-9500"), 6720, 2040, 4815, 495, {}, Wraps},
    {"cmdCatalute", K::Button, "frame3", QT_TRANSLATE_NOOP("app::Controls", "计数参数"), 10200, 2280, 1215, 495, Button{Action::Calibrate}},
    {"Label6", K::Label, "frame3", QT_TRANSLATE_NOOP("app::Controls", "本栏目颇数，请用户不要修改"), 12600, 1080, 2292, 852, {}, Notice | Wraps},

    // 二次开发命令观察窗口
    {"Label1", K::Label, "Frame1", QT_TRANSLATE_NOOP("app::Controls", "发送命令:"), 120, 240, 855, 255},
    {"txtCommand", K::Field, "Frame1", "", 960, 240, 4575, 315, Field::Request},
    {"Label7", K::Label, "Frame1", QT_TRANSLATE_NOOP("app::Controls", "接收命令:"), 120, 600, 855, 255},
    {"txtState", K::MultiLineField, "Frame1", "", 960, 600, 11655, 855, Field::Reply},
};
// clang-format on

} // namespace

// Gives read access to the fixed layout table from which the control factory makes the widgets.
// Row order matters twice: a container must precede the controls inside it, because parents are
// looked up among those already created, and of two overlapping controls the later one lies in
// front. Names must be unique, since they serve as lookup keys and object names. Captions stay
// here as source text and are translated when the widgets are made, so changing a caption also
// changes the key its translation is found by. A row without a binding holds std::monostate.
std::span<const ControlRow> controlTable()
{
    // The array lasts for the whole run, so the span stays valid and copies nothing, and its
    // length follows the array when rows are added. With 15 twips to a pixel, "txtStationID" at
    // 840, 360 and sized 495 by 270 lands at (56, 24) in "Frame10", 33 by 18 pixels. The binding,
    // not the name or position, ties a control to its task: the field beside "lblsetValue(4)" is
    // bound to Parameter6, and its two buttons pass index 6. A parameter's field and buttons must
    // keep the same number.
    return kRows;
}

} // namespace app

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>app::Controls</name>
    <message>
        <source>MODBUS设置</source>
        <translation>MODBUS settings</translation>
    </message>
    <message>
        <source>观察窗</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>串口设置</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>设备地址修改操作</source>
        <translation>Change the device address</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>温度两点法校准</source>
        <translation>Two-point temperature calibration</translation>
    </message>
    <message>
        <source>二次开发命令观察窗口</source>
        <translation>Command monitor</translation>
    </message>
    <message>
        <source>本产品由%1开发 联系电话： %2 网址：%3</source>
        <translation>Made by %1   Telephone: %2   Web: %3</translation>
    </message>
    <message>
        <source>设备地址</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>功 能 码</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>超始地址</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>运行状态指示</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>数据采集通讯状态指示</source>
        <translation>Communication status</translation>
    </message>
    <message>
        <source>误码率</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>测试统计</source>
        <translation>Polls</translation>
    </message>
    <message>
        <source>水  分</source>
        <translation>Moist.</translation>
    </message>
    <message>
        <source>温  度</source>
        <translation>Temp.</translation>
    </message>
    <message>
        <source>定时时长(ms)</source>
        <translation>Interval (ms)</translation>
    </message>
    <message>
        <source>单次</source>
        <translation>Once</translation>
    </message>
    <message>
        <source>循环</source>
        <translation>Cycle</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud</translation>
    </message>
    <message>
        <source>保存设置</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>将地址       改为</source>
        <translation>Change          to</translation>
    </message>
    <message>
        <source>地址值范围为：1-250</source>
        <translation>Range: 1-250</translation>
    </message>
    <message>
        <source>执行</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>读地址</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>水分量程缩放系数</source>
        <translation>Moisture scale</translation>
    </message>
    <message>
        <source>值范围为：0.2000-5.0000</source>
        <translation>Range: 0.2000-5.0000</translation>
    </message>
    <message>
        <source>读出</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>水分偏移校准值</source>
        <translation>Moisture offset</translation>
    </message>
    <message>
        <source>值范围为：1000到64535</source>
        <translation>Range: 1000 to 64535</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>水分最大值</source>
        <translation>Moisture max.</translation>
    </message>
    <message>
        <source>值范围为：1000-10000</source>
        <translation>Range: 1000-10000</translation>
    </message>
    <message>
        <source>水分最小值</source>
        <translation>Moisture min.</translation>
    </message>
    <message>
        <source>值范围为：0-1000</source>
        <translation>Range: 0-1000</translation>
    </message>
    <message>
        <source>硬件量程设置</source>
        <translation>Hardware range</translation>
    </message>
    <message>
        <source>值只有为1、2、3，1(0-100%) 2(0-50%) 3(0-25%)</source>
        <translation>Only 1, 2 or 3: 1 (0-100%) 2 (0-50%) 3 (0-25%)</translation>
    </message>
    <message>
        <source>低温点</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>1.将PT100放入低温环境中，比如度冰水混合物中，用精确的万用表量出此时的电阻值 RL=</source>
        <translation>1. Put the PT100 somewhere cold, such as ice water, and measure its resistance with an accurate meter: RL=</translation>
    </message>
    <message>
        <source>2.在相同的低温环境中，接到设备上，读出此时的电阻值 RA=</source>
        <translation>2. In the same cold, on the sensor, read its resistance: RA=</translation>
    </message>
    <message>
        <source>读阻值</source>
        <translation>Read Ω</translation>
    </message>
    <message>
        <source>高温点</source>
        <translation>High</translation>
    </message>
    <message>
        <source>1.将PT100放入高温环境中，比如60度，用精确万用表量出此时的电阻值  RH=</source>
        <translation>1. Put the PT100 somewhere hot, such as 60 °C, and measure its resistance with an accurate meter: RH=</translation>
    </message>
    <message>
        <source>2.在相同的高温环境中，接到设备上，读出此时的电阻值 RB=</source>
        <translation>2. In the same heat, on the sensor, read its resistance: RB=</translation>
    </message>
    <message>
        <source>斜率计算公式：LA=(RH-RL)/(RA-RB)</source>
        <translation>Slope: LA=(RH-RL)/(RA-RB)</translation>
    </message>
    <message>
        <source>偏移量计算公式：OF=RH-RB*LA</source>
        <translation>Offset: OF=RH-RB*LA</translation>
    </message>
    <message>
        <source>斜率   LA=</source>
        <translation>Slope LA=</translation>
    </message>
    <message>
        <source>此值为10000时，实际系数为1，LA&apos;=LA/10000(值范围为5000-15000)</source>
        <translation>10000 is a factor of 1: LA&apos;=LA/10000 (range 5000-15000)</translation>
    </message>
    <message>
        <source>偏移量 OF=</source>
        <translation>Offset OF=</translation>
    </message>
    <message>
        <source>此值为5000时实际偏移量为0欧，实际偏移量为LF&apos;=(5000-LF)/100欧,值范围为0-9500</source>
        <translation>5000 is an offset of 0 Ω; the offset is LF&apos;=(5000-LF)/100 Ω, range 0-9500</translation>
    </message>
    <message>
        <source>计数参数</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>本栏目颇数，请用户不要修改</source>
        <translation>Factory values: do not change</translation>
    </message>
    <message>
        <source>发送命令:</source>
        <translation>Sent:</translation>
    </message>
    <message>
        <source>接收命令:</source>
        <translation>Reply:</translation>
    </message>
</context>
<context>
    <name>app::PortSettings</name>
    <message>
        <source>请检查串口端口,串口端口</source>
        <translation>Please check the serial port: port </translation>
    </message>
    <message>
        <source>无法打开!</source>
        <translation> cannot be opened!</translation>
    </message>
    <message>
        <source>DWQN系统出错提示</source>
        <translation>DWQN system error</translation>
    </message>
    <message>
        <source>请选择端口</source>
        <translation>Please choose a port</translation>
    </message>
    <message>
        <source>串口设置保存失败：%1（%2）</source>
        <translation>The port settings were not saved: %1 (%2)</translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>System notice</translation>
    </message>
    <message>
        <source>串口设置保存成功</source>
        <translation>Port settings saved</translation>
    </message>
</context>
<context>
    <name>diagnostics::Meaning</name>
    <message>
        <source>水分量程缩放系数</source>
        <translation>Moisture scale</translation>
    </message>
    <message>
        <source>水分偏移校准值</source>
        <translation>Moisture offset</translation>
    </message>
    <message>
        <source>水分最大值</source>
        <translation>Moisture max.</translation>
    </message>
    <message>
        <source>水分最小值</source>
        <translation>Moisture min.</translation>
    </message>
    <message>
        <source>温度斜率LA</source>
        <translation>temperature slope LA</translation>
    </message>
    <message>
        <source>温度偏移量OF</source>
        <translation>temperature offset OF</translation>
    </message>
    <message>
        <source>硬件量程</source>
        <translation>hardware range</translation>
    </message>
    <message>
        <source>水分</source>
        <translation>moisture</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>temperature</translation>
    </message>
    <message>
        <source>PT100电阻</source>
        <translation>PT100 resistance</translation>
    </message>
    <message>
        <source>寄存器%1</source>
        <translation>register %1</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>水分 %1 %</source>
        <translation>moisture %1 %</translation>
    </message>
    <message>
        <source>温度 %1 ℃</source>
        <translation>temperature %1 °C</translation>
    </message>
    <message>
        <source>PT100电阻 %1 Ω</source>
        <translation>PT100 resistance %1 Ω</translation>
    </message>
    <message>
        <source>寄存器%1 = %2</source>
        <translation>register %1 = %2</translation>
    </message>
    <message>
        <source>读 站%1 寄存器%2</source>
        <translation>read station %1 register %2</translation>
    </message>
    <message>
        <source>，0 个</source>
        <translation>, none</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>–%1（%2）</source>
        <translation>–%1 (%2)</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>设备地址改为 %1</source>
        <translation>device address to %1</translation>
    </message>
    <message>
        <source>寄存器0x%1 = %2</source>
        <translation>register 0x%1 = %2</translation>
    </message>
    <message>
        <source>未知异常</source>
        <translation>unknown exception</translation>
    </message>
    <message>
        <source>查询设备地址（站%1）</source>
        <translation>query the device address (station %1)</translation>
    </message>
    <message>
        <source>改设备地址 站%1 → %2</source>
        <translation>change the device address, station %1 → %2</translation>
    </message>
    <message>
        <source>写 站%1 </source>
        <translation>write station %1 </translation>
    </message>
    <message>
        <source>站%1 功能码%2（传感器只认功能码3和6）</source>
        <translation>station %1 function %2 (the sensor knows only functions 3 and 6)</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>设备地址 %1</source>
        <translation>device address %1</translation>
    </message>
    <message>
        <source>写入已确认：</source>
        <translation>write confirmed: </translation>
    </message>
    <message>
        <source>回显不符，写入未确认：回显 </source>
        <translation>echo differs, write not confirmed: echo </translation>
    </message>
    <message>
        <source>异常应答 %1 %2（站%3）</source>
        <translation>exception %1 %2 (station %3)</translation>
    </message>
    <message>
        <source>站%1 的 %2 个寄存器：%3</source>
        <translation>station %1, %2 register(s): %3</translation>
    </message>
    <message>
        <source>所发请求原样返回（转换器回显？）：</source>
        <translation>the request came back as sent (echo of the adapter?): </translation>
    </message>
    <message>
        <source>一条请求（另一台主站？）：</source>
        <translation>a request (another master?): </translation>
    </message>
</context>
<context>
    <name>meaning::Exceptions</name>
    <message>
        <source>非法功能</source>
        <translation>illegal function</translation>
    </message>
    <message>
        <source>非法数据地址</source>
        <translation>illegal data address</translation>
    </message>
    <message>
        <source>非法数据值</source>
        <translation>illegal data value</translation>
    </message>
    <message>
        <source>从站设备故障</source>
        <translation>server device failure</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>acknowledge</translation>
    </message>
    <message>
        <source>从站设备忙</source>
        <translation>server device busy</translation>
    </message>
    <message>
        <source>存储奇偶性差错</source>
        <translation>memory parity error</translation>
    </message>
    <message>
        <source>网关路径不可用</source>
        <translation>gateway path unavailable</translation>
    </message>
    <message>
        <source>网关目标设备无响应</source>
        <translation>gateway target device failed to respond</translation>
    </message>
</context>
<context>
    <name>operations</name>
    <message>
        <source>你输入的值有误!</source>
        <translation>The value you entered is wrong!</translation>
    </message>
    <message>
        <source>除数不能为零</source>
        <translation>The divisor cannot be zero</translation>
    </message>
    <message>
        <source>请指定正确的设备地址，正确值范围为1-35</source>
        <translation>Please give a valid device address, from 1 to 35</translation>
    </message>
    <message>
        <source>你输入的原设备地址格式有误!</source>
        <translation>The current device address you entered is malformed!</translation>
    </message>
    <message>
        <source>你输入的目标设备地址格式有误!</source>
        <translation>The new device address you entered is malformed!</translation>
    </message>
    <message>
        <source>打开串口出错，请确定串口是否已被占用</source>
        <translation>The serial port could not be opened: is another program using it?</translation>
    </message>
    <message>
        <source>你输入的设备地址格式有误!</source>
        <translation>The device address you entered is malformed!</translation>
    </message>
    <message>
        <source>你输入的功能码格式有误!</source>
        <translation>The function code you entered is malformed!</translation>
    </message>
    <message>
        <source>你输入的数据长度格式有误!</source>
        <translation>The data length you entered is malformed!</translation>
    </message>
    <message>
        <source>你输入的起始地址格式有误!</source>
        <translation>The start address you entered is malformed!</translation>
    </message>
    <message>
        <source>你输入的数据长度格式有误,正确的值应该为1-7!</source>
        <translation>The data length you entered is malformed: it must be 1 to 7!</translation>
    </message>
    <message>
        <source>你输入的定时时长格式有误，应该为数字，值范围为100-60000!</source>
        <translation>The interval you entered is malformed: it must be a number from 100 to 60000!</translation>
    </message>
    <message>
        <source>你输入的定时时长格式有误，应该为数字，值范围为50-60000!</source>
        <translation>The interval you entered is malformed: it must be a number from 50 to 60000!</translation>
    </message>
</context>
<context>
    <name>serial::SerialLine</name>
    <message>
        <source>invalid baud rate %1</source>
        <translation>invalid baud rate %1</translation>
    </message>
    <message>
        <source>the port is not open</source>
        <translation>the port is not open</translation>
    </message>
</context>
</TS>

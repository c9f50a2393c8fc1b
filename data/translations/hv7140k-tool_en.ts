<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>about</name>
    <message>
        <source>HV7140K工具软件</source>
        <translation>HV7140K Tool</translation>
    </message>
</context>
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
        <translation>Func.</translation>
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
        <translation>From            to</translation>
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
        <translation>1. Put the PT100 somewhere cold (ice water) and measure it
precisely: RL=</translation>
    </message>
    <message>
        <source>2.在相同的低温环境中，接到设备上，读出此时的电阻值 RA=</source>
        <translation>2. In the same cold, read it on the sensor:
RA=</translation>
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
        <translation>1. Put the PT100 somewhere hot (60 °C) and measure it
exactly: RH=</translation>
    </message>
    <message>
        <source>2.在相同的高温环境中，接到设备上，读出此时的电阻值 RB=</source>
        <translation>2. In the same heat, read it on the
sensor: RB=</translation>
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
    <message>
        <source>本产品由%1开发 网址：%2</source>
        <translation>Made by %1   Web: %2</translation>
    </message>
</context>
<context>
    <name>app::MainWindow</name>
    <message>
        <source>通信诊断</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>HV7140K土壤水分温度传感器工具软件-%1 %2</source>
        <translation>HV7140K Soil Moisture and Temperature Sensor Tool - %1 %2</translation>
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
    <name>diagnostics::Counters</name>
    <message>
        <source>交换</source>
        <translation>exchanges</translation>
    </message>
    <message>
        <source>延迟 最小/中位/最大(ms)</source>
        <translation>latency min/median/max (ms)</translation>
    </message>
    <message>
        <source>已丢弃的最旧行</source>
        <translation>oldest rows dropped</translation>
    </message>
</context>
<context>
    <name>diagnostics::Files</name>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>diagnostics::Meaning</name>
    <message>
        <source>所发请求原样返回（转换器回显？）：%1</source>
        <translation>the request came back as sent (echo of the adapter?): %1</translation>
    </message>
    <message>
        <source>一条请求（另一台主站？）：%1</source>
        <translation>a request (another master?): %1</translation>
    </message>
</context>
<context>
    <name>diagnostics::Recorder</name>
    <message>
        <source>%1 已有别的内容，不是测量记录文件；请另选文件名。</source>
        <translation>%1 holds something else, not a recording of measurements; please choose another file name.</translation>
    </message>
</context>
<context>
    <name>diagnostics::Readings</name>
    <message>
        <source>水分(%)</source>
        <translation>Moisture (%)</translation>
    </message>
    <message>
        <source>温度(℃)</source>
        <translation>Temperature (°C)</translation>
    </message>
</context>
<context>
    <name>diagnostics::Report</name>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1（不存在）</source>
        <translation>%1 (missing)</translation>
    </message>
    <message>
        <source>序列号 %1</source>
        <translation>serial number %1</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>–（测量的输入有误）</source>
        <translation>– (the measurement&apos;s fields are wrong)</translation>
    </message>
    <message>
        <source>%1 ms（测量读 %2 个寄存器，%3 bit/s）</source>
        <translation>%1 ms (a measurement reads %2 registers at %3 bit/s)</translation>
    </message>
    <message>
        <source>未选择</source>
        <translation>none chosen</translation>
    </message>
    <message>
        <source>，未打开</source>
        <translation>, not open</translation>
    </message>
    <message>
        <source>未填写</source>
        <translation>not filled in</translation>
    </message>
    <message>
        <source>%1（UTC%2%3:%4）</source>
        <translation>%1 (UTC%2%3:%4)</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>时区</source>
        <translation>Time zone</translation>
    </message>
    <message>
        <source>客户</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>现场</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>技术员</source>
        <translation>Technician</translation>
    </message>
    <message>
        <source>程序版本</source>
        <translation>Program version</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud</translation>
    </message>
    <message>
        <source>站号</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>轮询间隔</source>
        <translation>Polling interval</translation>
    </message>
    <message>
        <source>应答超时</source>
        <translation>Reply time-out</translation>
    </message>
    <message>
        <source>土壤标定文件</source>
        <translation>soil calibration file</translation>
    </message>
    <message>
        <source>%1（%2拟合，站号 %3，%4 个样本，R² %5，RMSE %6，读数 %7–%8 %）</source>
        <translation>%1 (%2 fit, station %3, %4 samples, R² %5, RMSE %6, readings %7–%8 %)</translation>
    </message>
    <message>
        <source>线性</source>
        <translation>linear</translation>
    </message>
    <message>
        <source>二次</source>
        <translation>quadratic</translation>
    </message>
    <message>
        <source>无测量</source>
        <translation>No measurements</translation>
    </message>
    <message>
        <source>测量（共 %1 次正常）</source>
        <translation>Measurements (%1 good in all)</translation>
    </message>
    <message>
        <source>最新 %1</source>
        <translation>Latest %1</translation>
    </message>
    <message>
        <source>最低</source>
        <translation>Lowest</translation>
    </message>
    <message>
        <source>最高</source>
        <translation>Highest</translation>
    </message>
    <message>
        <source>未读参数</source>
        <translation>Parameters not read</translation>
    </message>
    <message>
        <source>未读出</source>
        <translation>not read</translation>
    </message>
    <message>
        <source>写入确认 </source>
        <translation>write confirmed </translation>
    </message>
    <message>
        <source>读出 </source>
        <translation>read </translation>
    </message>
    <message>
        <source>PT100电阻（寄存器8）</source>
        <translation>PT100 resistance (register 8)</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>原始值</source>
        <translation>Raw value</translation>
    </message>
    <message>
        <source>工程值</source>
        <translation>Engineering value</translation>
    </message>
    <message>
        <source>来源</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>无法计算：有输入不是数字</source>
        <translation>cannot be calculated: an input is not a number</translation>
    </message>
    <message>
        <source>无法计算：高温点读数 RB 不大于低温点读数 RA</source>
        <translation>cannot be calculated: the hot reading RB is not above the cold reading RA</translation>
    </message>
    <message>
        <source>无法计算：斜率或偏移量超出范围</source>
        <translation>cannot be calculated: the slope or the offset is out of range</translation>
    </message>
    <message>
        <source>LA = %1，OF = %2</source>
        <translation>LA = %1, OF = %2</translation>
    </message>
    <message>
        <source>未校准</source>
        <translation>Not calibrated</translation>
    </message>
    <message>
        <source>未完成：未读高温点阻值 RB</source>
        <translation>Not finished: the hot resistance RB was not read</translation>
    </message>
    <message>
        <source>未完成：未读低温点阻值 RA</source>
        <translation>Not finished: the cold resistance RA was not read</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>低温点真实电阻 RL</source>
        <translation>True resistance when cold, RL</translation>
    </message>
    <message>
        <source>低温点传感器读数 RA</source>
        <translation>Sensor&apos;s reading when cold, RA</translation>
    </message>
    <message>
        <source>高温点真实电阻 RH</source>
        <translation>True resistance when hot, RH</translation>
    </message>
    <message>
        <source>高温点传感器读数 RB</source>
        <translation>Sensor&apos;s reading when hot, RB</translation>
    </message>
    <message>
        <source>计算结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>无通信（自 %1 起）</source>
        <translation>No traffic (since %1)</translation>
    </message>
    <message>
        <source>计数起点</source>
        <translation>Counting since</translation>
    </message>
    <message>
        <source>成功率</source>
        <translation>Success rate</translation>
    </message>
    <message>
        <source>%1 %（%2 / %3 次交换正常）</source>
        <translation>%1 % (%2 of %3 exchanges good)</translation>
    </message>
    <message>
        <source>计数</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>无通信记录</source>
        <translation>No traffic recorded</translation>
    </message>
    <message>
        <source>软件提供方：%1</source>
        <translation>Software by %1</translation>
    </message>
    <message>
        <source> 联系电话：%1</source>
        <translation> Telephone: %1</translation>
    </message>
    <message>
        <source> 网址：%1</source>
        <translation> Web: %1</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE html&gt;
&lt;html lang=&quot;zh-CN&quot;&gt;
&lt;head&gt;
&lt;meta charset=&quot;utf-8&quot;&gt;
&lt;title&gt;HV7140K 服务报告&lt;/title&gt;
&lt;style&gt;%1&lt;/style&gt;
&lt;/head&gt;
&lt;body&gt;
&lt;h1&gt;HV7140K 土壤水分温度传感器 服务报告&lt;/h1&gt;
</source>
        <translation>&lt;!DOCTYPE html&gt;
&lt;html lang=&quot;en&quot;&gt;
&lt;head&gt;
&lt;meta charset=&quot;utf-8&quot;&gt;
&lt;title&gt;HV7140K service report&lt;/title&gt;
&lt;style&gt;%1&lt;/style&gt;
&lt;/head&gt;
&lt;body&gt;
&lt;h1&gt;HV7140K soil moisture and temperature sensor: service report&lt;/h1&gt;
</translation>
    </message>
    <message>
        <source>&lt;h2&gt;基本信息&lt;/h2&gt;
</source>
        <translation>&lt;h2&gt;Basic facts&lt;/h2&gt;
</translation>
    </message>
    <message>
        <source>&lt;h2&gt;本次运行的测量&lt;/h2&gt;
</source>
        <translation>&lt;h2&gt;Measurements of this run&lt;/h2&gt;
</translation>
    </message>
    <message>
        <source>&lt;h2&gt;参数（最近一次读出或写入确认）&lt;/h2&gt;
</source>
        <translation>&lt;h2&gt;Parameters (as last read or confirmed written)&lt;/h2&gt;
</translation>
    </message>
    <message>
        <source>&lt;h2&gt;温度两点法校准&lt;/h2&gt;
</source>
        <translation>&lt;h2&gt;Two-point temperature calibration&lt;/h2&gt;
</translation>
    </message>
    <message>
        <source>&lt;h2&gt;通信统计&lt;/h2&gt;
</source>
        <translation>&lt;h2&gt;Traffic statistics&lt;/h2&gt;
</translation>
    </message>
    <message>
        <source>&lt;h2&gt;最近 %1 条通信记录&lt;/h2&gt;
</source>
        <translation>&lt;h2&gt;The last %1 rows of the traffic log&lt;/h2&gt;
</translation>
    </message>
</context>
<context>
    <name>diagnostics::Rows</name>
    <message>
        <source>发送</source>
        <translation>sent</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>received</translation>
    </message>
    <message>
        <source>丢弃</source>
        <translation>discarded</translation>
    </message>
    <message>
        <source>未取走</source>
        <translation>not taken</translation>
    </message>
    <message>
        <source>线路</source>
        <translation>line</translation>
    </message>
    <message>
        <source>程序</source>
        <translation>program</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>port</translation>
    </message>
    <message>
        <source>（收到 %1，应为 %2）</source>
        <translation> (received %1, expected %2)</translation>
    </message>
    <message>
        <source> …（共 %1 字节）</source>
        <translation> … (%1 bytes in all)</translation>
    </message>
    <message>
        <source>迟到的应答（下一请求发出之后才到）</source>
        <translation>late reply (came after the next request was sent)</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>程序停顿至少 %1 ms（事件循环被占用）：其间到达的字节晚取走，延迟长不是传感器慢</source>
        <translation>the program stood still for at least %1 ms (its event loop was busy): bytes that came meanwhile were taken late, and a long latency is not a slow sensor</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>time</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>direction</translation>
    </message>
    <message>
        <source>字节</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>判定</source>
        <translation>verdict</translation>
    </message>
    <message>
        <source>含义</source>
        <translation>meaning</translation>
    </message>
    <message>
        <source>延迟(ms)</source>
        <translation>latency (ms)</translation>
    </message>
</context>
<context>
    <name>diagnostics::Verdicts</name>
    <message>
        <source>等待应答</source>
        <translation>awaiting reply</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>good</translation>
    </message>
    <message>
        <source>CRC错误</source>
        <translation>CRC error</translation>
    </message>
    <message>
        <source>异常应答</source>
        <translation>exception</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>time-out</translation>
    </message>
    <message>
        <source>站号不符</source>
        <translation>wrong station</translation>
    </message>
    <message>
        <source>功能码不符</source>
        <translation>wrong function</translation>
    </message>
    <message>
        <source>帧过短</source>
        <translation>frame too short</translation>
    </message>
    <message>
        <source>帧过长</source>
        <translation>frame too long</translation>
    </message>
    <message>
        <source>字节数不符</source>
        <translation>wrong byte count</translation>
    </message>
    <message>
        <source>回显不符</source>
        <translation>echo differs</translation>
    </message>
    <message>
        <source>无请求的接收</source>
        <translation>unrequested</translation>
    </message>
    <message>
        <source>线路错误</source>
        <translation>line error</translation>
    </message>
    <message>
        <source>设备断开</source>
        <translation>device lost</translation>
    </message>
    <message>
        <source>程序停顿</source>
        <translation>program stall</translation>
    </message>
    <message>
        <source>已打开</source>
        <translation>opened</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>closed</translation>
    </message>
    <message>
        <source>打开失败</source>
        <translation>open failed</translation>
    </message>
    <message>
        <source>未发送</source>
        <translation>not sent</translation>
    </message>
</context>
<context>
    <name>diagnostics::window::DiagnosticsWindow</name>
    <message>
        <source>通信诊断</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>通信记录</source>
        <translation>Traffic</translation>
    </message>
    <message>
        <source>趋势与记录</source>
        <translation>Trend and recording</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Ports</translation>
    </message>
    <message>
        <source>导出服务报告…</source>
        <translation>Export service report…</translation>
    </message>
    <message>
        <source>导出服务报告</source>
        <translation>Export service report</translation>
    </message>
    <message>
        <source>服务报告</source>
        <translation>Service report</translation>
    </message>
    <message>
        <source>服务报告未能保存。%1</source>
        <translation>The service report was not saved. %1</translation>
    </message>
</context>
<context>
    <name>diagnostics::window::Files</name>
    <message>
        <source>CSV 表格</source>
        <translation>CSV table</translation>
    </message>
    <message>
        <source>HTML 网页</source>
        <translation>HTML page</translation>
    </message>
    <message>
        <source>PDF 文档</source>
        <translation>PDF document</translation>
    </message>
</context>
<context>
    <name>diagnostics::window::LogPage</name>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>全部故障</source>
        <translation>All faults</translation>
    </message>
    <message>
        <source>复制所选行</source>
        <translation>Copy selected rows</translation>
    </message>
    <message>
        <source>另存为CSV…</source>
        <translation>Save as CSV…</translation>
    </message>
    <message>
        <source>显示：</source>
        <translation>Show:</translation>
    </message>
    <message>
        <source>通信记录另存为CSV</source>
        <translation>Save the traffic log as CSV</translation>
    </message>
    <message>
        <source>通信记录</source>
        <translation>Traffic</translation>
    </message>
    <message>
        <source>通信记录未能保存。%1</source>
        <translation>The traffic log was not saved. %1</translation>
    </message>
    <message>
        <source>通信诊断</source>
        <translation>Diagnostics</translation>
    </message>
</context>
<context>
    <name>diagnostics::window::PortsPage</name>
    <message>
        <source>端口</source>
        <translation>Ports</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>device</translation>
    </message>
    <message>
        <source>by-id 名称</source>
        <translation>by-id name</translation>
    </message>
    <message>
        <source>厂商</source>
        <translation>vendor</translation>
    </message>
    <message>
        <source>产品</source>
        <translation>product</translation>
    </message>
    <message>
        <source>序列号</source>
        <translation>serial number</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>设置文件夹 %1 中 ports/COMn 链接到的设备：</source>
        <translation>Devices that ports/COMn links to in the settings folder %1:</translation>
    </message>
    <message>
        <source>（链接指向不存在的设备）</source>
        <translation> (the link leads to a missing device)</translation>
    </message>
    <message>
        <source>%1（使用中）</source>
        <translation>%1 (in use)</translation>
    </message>
    <message>
        <source>串口打开失败：本次运行中没有发生。</source>
        <translation>Failures to open the port: none in this run.</translation>
    </message>
    <message>
        <source>上次串口打开失败：%1</source>
        <translation>Last failure to open the port: %1</translation>
    </message>
</context>
<context>
    <name>diagnostics::window::ReportFields</name>
    <message>
        <source>客户</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>现场</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>技术员</source>
        <translation>Technician</translation>
    </message>
    <message>
        <source>通信诊断</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>客户、现场和技术员未能读取。%1</source>
        <translation>The customer, site and technician could not be read. %1</translation>
    </message>
    <message>
        <source>客户、现场和技术员未能保存。%1</source>
        <translation>The customer, site and technician were not saved. %1</translation>
    </message>
</context>
<context>
    <name>diagnostics::window::TrendPage</name>
    <message>
        <source>通信诊断</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>跟随</source>
        <translation>Follow</translation>
    </message>
    <message>
        <source>记录已停止，测量照常进行。%1</source>
        <translation>Recording stopped; measuring goes on. %1</translation>
    </message>
    <message>
        <source>记录测量到CSV文件（已有的记录文件接着写）</source>
        <translation>Record measurements to a CSV file (an existing recording is continued)</translation>
    </message>
    <message>
        <source>测量记录</source>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>无法开始记录。%1</source>
        <translation>Recording could not start. %1</translation>
    </message>
    <message>
        <source>停止记录</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>记录…</source>
        <translation>Record…</translation>
    </message>
    <message>
        <source>未记录</source>
        <translation>Not recording</translation>
    </message>
    <message>
        <source>接着原有记录写</source>
        <translation>going on in the earlier recording</translation>
    </message>
    <message>
        <source>新文件</source>
        <translation>new file</translation>
    </message>
    <message>
        <source>正在记录到 %1（%2），已写 %3 行</source>
        <translation>Recording to %1 (%2), %3 rows written</translation>
    </message>
    <message>
        <source>记录已停止：%1（%2），写了 %3 行</source>
        <translation>Recording stopped: %1 (%2), %3 rows written</translation>
    </message>
    <message>
        <source>趋势图无法显示：%1</source>
        <translation>The trend cannot be shown: %1</translation>
    </message>
</context>
<context>
    <name>diagnostics::window::TrendPlot</name>
    <message>
        <source>时间</source>
        <translation>time</translation>
    </message>
    <message>
        <source>测量失败</source>
        <translation>failed measurement</translation>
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
    <message>
        <source>异常应答 %1 %2</source>
        <translation>exception %1 (%2)</translation>
    </message>
    <message>
        <source>未知异常</source>
        <translation>unknown code</translation>
    </message>
</context>
<context>
    <name>meaning::Frames</name>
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
        <source>水分 %1</source>
        <translation>moisture %1</translation>
    </message>
    <message>
        <source>温度 %1</source>
        <translation>temperature %1</translation>
    </message>
    <message>
        <source>%1 ℃</source>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>PT100电阻 %1</source>
        <translation>PT100 resistance %1</translation>
    </message>
    <message>
        <source>寄存器%1 = %2</source>
        <translation>register %1 = %2</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>设备地址改为 %1</source>
        <translation>device address set to %1</translation>
    </message>
    <message>
        <source>寄存器0x%1 = %2</source>
        <translation>register 0x%1 = %2</translation>
    </message>
    <message>
        <source>查询设备地址（站%1）</source>
        <translation>query the device address (station %1)</translation>
    </message>
    <message>
        <source>改设备地址 站%1 → %2</source>
        <translation>change the device address of station %1 to %2</translation>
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
        <source>站%1 的 %2 个寄存器：%3</source>
        <translation>%2 register(s) from station %1: %3</translation>
    </message>
    <message>
        <source>读 站%1 寄存器%2，0 个</source>
        <translation>read station %1, 0 registers from %2</translation>
    </message>
    <message>
        <source>读 站%1 寄存器%2（%3）</source>
        <translation>read station %1 register %2 (%3)</translation>
    </message>
    <message>
        <source>读 站%1 寄存器%2–%3（%4）</source>
        <translation>read station %1 registers %2–%3 (%4)</translation>
    </message>
    <message>
        <source>写 站%1 %2</source>
        <translation>write to station %1: %2</translation>
    </message>
    <message>
        <source>写入已确认：%1</source>
        <translation>write confirmed: %1</translation>
    </message>
    <message>
        <source>回显不符，写入未确认：回显 %1</source>
        <translation>the echo differs, write not confirmed: it echoes %1</translation>
    </message>
    <message>
        <source>%1（站%2）</source>
        <translation>%1, station %2</translation>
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
    <name>sensor::Parameters</name>
    <message>
        <source>水分量程缩放系数</source>
        <translation>moisture scale factor</translation>
    </message>
    <message>
        <source>水分偏移校准值</source>
        <translation>moisture offset</translation>
    </message>
    <message>
        <source>水分最大值</source>
        <translation>moisture maximum</translation>
    </message>
    <message>
        <source>水分最小值</source>
        <translation>moisture minimum</translation>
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
</context>
<context>
    <name>serial::OpenFailure</name>
    <message>
        <source>普通文件</source>
        <translation>a regular file</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>a directory</translation>
    </message>
    <message>
        <source>其他类型的设备</source>
        <translation>a device of another kind</translation>
    </message>
    <message>
        <source>管道或套接字</source>
        <translation>a pipe or a socket</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>串口%1未连接，请确定转换器是否已插好，插好后自动恢复通信</source>
        <translation>%1 is not connected: is the adapter plugged in? Communication resumes by itself once it is.</translation>
    </message>
    <message>
        <source>链接 %1 指向的 %2 不存在：请检查转换器是否插好。</source>
        <translation>the link %1 leads to %2, which does not exist: is the adapter plugged in?</translation>
    </message>
    <message>
        <source>%1 不存在：请检查转换器是否插好、端口是否选对。</source>
        <translation>%1 does not exist: is the adapter plugged in, and is it the right port?</translation>
    </message>
    <message>
        <source>%1 不是串口，而是%2</source>
        <translation>%1 is not a serial port but %2</translation>
    </message>
    <message>
        <source>%1 不是串口，而是%2：请检查端口是否选对。</source>
        <translation>%1 is not a serial port but %2: is it the right port?</translation>
    </message>
    <message>
        <source>无权使用 %1：请把当前用户加入 %2 组（sudo usermod -aG %2 $USER），然后注销并重新登录。</source>
        <translation>%1: permission denied. Its users are the group %2: add yourself with &quot;sudo usermod -aG %2 $USER&quot;, then log out and in again.</translation>
    </message>
    <message>
        <source>无权使用 %1。</source>
        <translation>%1: permission denied.</translation>
    </message>
    <message>
        <source>无权使用 %1，只有 %2 能打开它：可用 udev 规则把它交给 %3 组，再把当前用户加入该组（sudo usermod -aG %3 $USER），然后注销并重新登录。%4</source>
        <translation>%1: permission denied, and only %2 may open it: a udev rule can give it to the %3 group, which you then join with &quot;sudo usermod -aG %3 $USER&quot; before logging out and in again.%4</translation>
    </message>
    <message>
        <source>此类 USB 转换器通常属于该组。</source>
        <translation> USB adapters such as this one are normally in that group.</translation>
    </message>
    <message>
        <source>%1 正被其他程序占用，请先关闭该程序。</source>
        <translation>%1 is in use by another program; close it and try again.</translation>
    </message>
    <message>
        <source>%1 正被 %2 占用，请先关闭该程序。</source>
        <translation>%1 is in use by %2; close it and try again.</translation>
    </message>
    <message>
        <source>%1 经网络连接串口服务器 %2</source>
        <translation>%1 reaches the serial device server %2 over the network</translation>
    </message>
    <message>
        <source>串口服务器 %1 无应答（%2）：请检查它是否通电、已联网，地址和端口是否正确。</source>
        <translation>The serial device server %1 does not answer (%2): check that it is powered and on the network, and that the address and port are right.</translation>
    </message>
    <message>
        <source>%1 是 Modbus TCP 地址，而本窗口收发的是 Modbus RTU 帧：请链接到串口服务器透明传输串口数据的端口（tcp://主机:端口）。</source>
        <translation>%1 is a Modbus TCP address, and this window sends and receives Modbus RTU frames: link the device server&apos;s port that carries the serial line&apos;s bytes as they are (tcp://HOST:PORT).</translation>
    </message>
    <message>
        <source>%1 不是完整的串口服务器地址：应为 tcp://主机:端口。</source>
        <translation>%1 is not a whole device server address: write tcp://HOST:PORT.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>serial::Reasons</name>
    <message>
        <source>文件或设备不存在</source>
        <translation>no such file or device</translation>
    </message>
    <message>
        <source>设备不存在（转换器可能已拔出）</source>
        <translation>no such device (the adapter may be unplugged)</translation>
    </message>
    <message>
        <source>设备不存在或未连接</source>
        <translation>no such device, or not connected</translation>
    </message>
    <message>
        <source>输入输出错误（设备可能已断开）</source>
        <translation>input/output error (the device may be gone)</translation>
    </message>
    <message>
        <source>没有权限</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>不允许此操作</source>
        <translation>operation not permitted</translation>
    </message>
    <message>
        <source>设备正忙</source>
        <translation>device busy</translation>
    </message>
    <message>
        <source>资源暂时不可用</source>
        <translation>resource temporarily unavailable</translation>
    </message>
    <message>
        <source>参数无效（设备不支持此设置）</source>
        <translation>invalid argument (the device does not take this setting)</translation>
    </message>
    <message>
        <source>不是串口设备</source>
        <translation>not a serial device</translation>
    </message>
    <message>
        <source>设备已关闭</source>
        <translation>the device is closed</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>文件过大</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>超出磁盘配额</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>只读文件系统</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>这是文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>路径中有一部分不是文件夹</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>设备不存在</source>
        <translation>no such device</translation>
    </message>
    <message>
        <source>没有权限，或设备已被占用</source>
        <translation>permission denied, or the device is in use</translation>
    </message>
    <message>
        <source>设备已经打开</source>
        <translation>the device is already open</translation>
    </message>
    <message>
        <source>写入失败</source>
        <translation>writing failed</translation>
    </message>
    <message>
        <source>读取失败</source>
        <translation>reading failed</translation>
    </message>
    <message>
        <source>设备不可用（可能已拔出）</source>
        <translation>the device is not available (it may be unplugged)</translation>
    </message>
    <message>
        <source>设备不支持此操作</source>
        <translation>the device does not support this operation</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>time-out</translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation>the port is not open</translation>
    </message>
    <message>
        <source>系统错误</source>
        <translation>system error</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>这是文件夹，不是文件</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>这是设备，不是文件</source>
        <translation>it is a device, not a file</translation>
    </message>
    <message>
        <source>这是管道或套接字，不是文件</source>
        <translation>it is a FIFO or a socket, not a file</translation>
    </message>
</context>
<context>
    <name>serial::SerialLine</name>
    <message>
        <source>波特率 %1 无效</source>
        <translation>invalid baud rate %1</translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation>the port is not open</translation>
    </message>
    <message>
        <source>等待 %1 秒未连上</source>
        <translation>not connected after %1 s</translation>
    </message>
</context>
</TS>

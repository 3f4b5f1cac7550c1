<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>vesk</name>
    <message>
        <source>このセッション（フォルダ「%1」）は別のウィンドウで開かれています。

そちらのウィンドウをお使いください。プログラムを終了します。</source>
        <translation>This session (folder &quot;%1&quot;) is open in another window.

Please use that window. The program will now close.</translation>
    </message>
    <message>
        <source>この行を除いてセッションを開きますか？
（今のファイルは「%1」に残します）</source>
        <translation>Open the session without this line?
(The current files are kept in &quot;%1&quot;.)</translation>
    </message>
</context>
<context>
    <name>vesk::ChipsAndFee</name>
    <message>
        <source>チップ %1 枚 × %2 が計算できる範囲を超えました</source>
        <translation>%1 chips × %2 is beyond the range that can be computed</translation>
    </message>
    <message>
        <source>場代 %1 半荘 × %2 が計算できる範囲を超えました</source>
        <translation>Table fee for %1 hanchan × %2 is beyond the range that can be computed</translation>
    </message>
</context>
<context>
    <name>vesk::DiskChange</name>
    <message>
        <source>削除できませんでした。</source>
        <translation>It could not be deleted.</translation>
    </message>
</context>
<context>
    <name>vesk::HouseRules</name>
    <message>
        <source>[%1] の %2「%3」は 0 から %4 までの整数ではありません。</source>
        <translation>[%1] %2 &quot;%3&quot; is not a whole number from 0 to %4.</translation>
    </message>
    <message>
        <source>[chips] の p1～p6 の合計が %1 です。chip が 0 でないときは合計を 0 にしてください。</source>
        <translation>[chips] p1 to p6 add up to %1. While chip is not 0 they must add up to 0.</translation>
    </message>
    <message>
        <source>[rules] の %1 は知らないキーです。</source>
        <translation>[rules] %1 is not a known key.</translation>
    </message>
    <message>
        <source>[chips] の %1 は知らないキーです（p1～p6）。</source>
        <translation>[chips] %1 is not a known key (p1 to p6).</translation>
    </message>
    <message>
        <source>同じ名前のフォルダがあります。</source>
        <translation>A folder of the same name is in the way.</translation>
    </message>
    <message>
        <source>[rules] の rounding「%1」は standard、none、half-up、five-down、down のどれでもありません。</source>
        <translation>[rules] rounding &quot;%1&quot; is none of standard, none, half-up, five-down, down.</translation>
    </message>
    <message>
        <source>[rules] の settle「%1」は standard、zero-sum のどちらでもありません。</source>
        <translation>[rules] settle &quot;%1&quot; is neither standard nor zero-sum.</translation>
    </message>
    <message>
        <source>キー=値</source>
        <translation>key=value</translation>
    </message>
    <message>
        <source>[chips] の p%1「%2」は -%3 から %3 までの整数ではありません。</source>
        <translation>[chips] p%1 &quot;%2&quot; is not a whole number from -%3 to %3.</translation>
    </message>
</context>
<context>
    <name>vesk::IniFile</name>
    <message>
        <source>「%1」の「]」がありません。</source>
        <translation>&quot;%1&quot; has no &quot;]&quot;.</translation>
    </message>
    <message>
        <source>「%1」は「%2」の形ではありません。</source>
        <translation>&quot;%1&quot; is not of the form &quot;%2&quot;.</translation>
    </message>
</context>
<context>
    <name>vesk::MoneyTable</name>
    <message>
        <source>金額</source>
        <translation>Yen</translation>
    </message>
</context>
<context>
    <name>vesk::Night</name>
    <message>
        <source>プレーヤー%1の合計金額が計算できる範囲を超えました</source>
        <translation>Player %1&apos;s total is beyond the range that can be computed</translation>
    </message>
    <message>
        <source>半荘番号 %1 は表に表示できません</source>
        <translation>Hanchan number %1 cannot be shown in the table</translation>
    </message>
    <message>
        <source>半荘番号 %1 が前の半荘（%2）より大きくありません</source>
        <translation>Hanchan number %1 is not greater than the one before (%2)</translation>
    </message>
    <message>
        <source>プレーヤー%1</source>
        <translation>Player %1</translation>
    </message>
    <message>
        <source>点数ファイルの最初の行が 0,0,0,0,0,0,0 ではありません</source>
        <translation>The first line of the score file is not 0,0,0,0,0,0,0</translation>
    </message>
    <message>
        <source>第%1半荘を精算できません。%2（レート「%3」、ウマ「%4」・「%5」）</source>
        <translation>Hanchan %1 cannot be settled: %2 (rate &quot;%3&quot;, uma &quot;%4&quot; and &quot;%5&quot;)</translation>
    </message>
    <message>
        <source>「%1」の設定では、%2</source>
        <translation>With the settings in &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>vesk::PlayerAliases</name>
    <message>
        <source>名前が空の行があります。</source>
        <translation>A line has an empty name.</translation>
    </message>
    <message>
        <source>「%1」の統合先が自分自身です。</source>
        <translation>&quot;%1&quot; is merged into itself.</translation>
    </message>
    <message>
        <source>「%1」の統合先が二つあります（「%2」と「%3」）。</source>
        <translation>&quot;%1&quot; is merged into two names (&quot;%2&quot; and &quot;%3&quot;).</translation>
    </message>
    <message>
        <source>「%1」の統合をたどると「%1」に戻ります。</source>
        <translation>Following the merges of &quot;%1&quot; leads back to &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>元の名前=新しい名前</source>
        <translation>old name=new name</translation>
    </message>
</context>
<context>
    <name>vesk::RunningSeason</name>
    <message>
        <source>「%1」がありません。</source>
        <translation>&quot;%1&quot; does not exist.</translation>
    </message>
</context>
<context>
    <name>vesk::ScoreTable</name>
    <message>
        <source>半荘 %1</source>
        <translation>Hanchan %1</translation>
    </message>
</context>
<context>
    <name>vesk::ScoreboardTsv</name>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>収支</source>
        <translation>Balance</translation>
    </message>
</context>
<context>
    <name>vesk::Season</name>
    <message>
        <source>「%1」のセッションが読めません。%2</source>
        <translation>The session of %1 cannot be read. %2</translation>
    </message>
    <message>
        <source>フォルダ「%1」では変更が途中で止まっています。プログラムを一度起動すると、変更が仕上がります。</source>
        <translation>A change in the folder &quot;%1&quot; was interrupted. Start the program once and it will finish the change.</translation>
    </message>
</context>
<context>
    <name>vesk::Session</name>
    <message>
        <source>フォルダ「%1」の前の変更をまだ終えられないため、何も変更しませんでした。</source>
        <translation>An earlier change in the folder &quot;%1&quot; cannot be finished yet, so nothing was changed.</translation>
    </message>
    <message>
        <source>今のセッションを「%1」に保存できないため、%2を中止しました。</source>
        <translation>The current session could not be saved to &quot;%1&quot;, so the %2 was stopped.</translation>
    </message>
    <message>
        <source>半荘の数が上限の %1 に達しているため、これ以上記録できません。</source>
        <translation>The session holds the most hanchan it can (%1); no more can be recorded.</translation>
    </message>
    <message>
        <source>点数ファイル「%1」には第%2半荘がありません。</source>
        <translation>The score file &quot;%1&quot; has no hanchan %2.</translation>
    </message>
    <message>
        <source>点数ファイル「%1」の %2 行目が、エディタに表示した半荘と違います。エディタを開き直して確かめてください。</source>
        <translation>Line %2 of the score file &quot;%1&quot; differs from the hanchan shown in the editor. Open the editor again and check.</translation>
    </message>
    <message>
        <source>点数ファイル「%1」の %2 行目が、削除しようとした第%3半荘と違うため、削除を中止しました。表を確かめてからやり直してください。</source>
        <translation>Line %2 of the score file &quot;%1&quot; differs from hanchan %3, which was to be deleted, so nothing was deleted. Check the table and try again.</translation>
    </message>
    <message>
        <source>半荘の削除</source>
        <translation>deletion</translation>
    </message>
    <message>
        <source>「%1」がありません。</source>
        <translation>&quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>セッションの再開</source>
        <translation>resumption</translation>
    </message>
    <message>
        <source>プログラム「%1」を再起動できませんでした。変更はファイルに保存されています。</source>
        <translation>The program &quot;%1&quot; could not be restarted. The changes are saved in the files.</translation>
    </message>
    <message>
        <source>新規開始</source>
        <translation>new session</translation>
    </message>
    <message>
        <source>半荘の修正</source>
        <translation>correction</translation>
    </message>
</context>
<context>
    <name>vesk::SessionArchive</name>
    <message>
        <source>「%1」を「%2」に保存できないため、直しませんでした。</source>
        <translation>&quot;%1&quot; could not be saved to &quot;%2&quot;, so nothing was repaired.</translation>
    </message>
    <message>
        <source>フォルダ「%1」の中を一覧できません。%2</source>
        <translation>The contents of the folder &quot;%1&quot; cannot be listed. %2</translation>
    </message>
</context>
<context>
    <name>vesk::SessionFolder</name>
    <message>
        <source>プログラムのフォルダが見つからないため、セッションは「%1」にあります。</source>
        <translation>The program&apos;s folder cannot be found, so the session is in &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>プログラムのフォルダ「%1」には書き込めないため、セッションは「%2」にあります。</source>
        <translation>The program&apos;s folder &quot;%1&quot; is read-only, so the session is in &quot;%2&quot;.</translation>
    </message>
</context>
<context>
    <name>vesk::SessionStore</name>
    <message>
        <source>%1 番目の項目</source>
        <translation>Field %1</translation>
    </message>
    <message>
        <source>読み込んだ後に変更されています。</source>
        <translation>It has changed since it was read.</translation>
    </message>
    <message>
        <source>行末が CR だけです（行末は CR LF か LF です）。</source>
        <translation>A line ends in CR alone (lines end in CR LF or LF).</translation>
    </message>
    <message>
        <source>%1が「&quot;」で始まっていません。</source>
        <translation>%1 does not start with &quot;.</translation>
    </message>
    <message>
        <source>%1の「&quot;」が閉じていません。</source>
        <translation>%1 has no closing &quot;.</translation>
    </message>
    <message>
        <source>%1の後に「,」がありません。</source>
        <translation>%1 is not followed by &quot;,&quot;.</translation>
    </message>
    <message>
        <source>項目が %1 個しかありません（11 個必要です）。</source>
        <translation>Only %1 fields (11 are needed).</translation>
    </message>
    <message>
        <source>最初の行が 0,0,0,0,0,0,0 ではありません。</source>
        <translation>The first line is not 0,0,0,0,0,0,0.</translation>
    </message>
    <message>
        <source>空の行です。</source>
        <translation>The line is empty.</translation>
    </message>
    <message>
        <source>%1が整数ではありません。</source>
        <translation>%1 is not a whole number.</translation>
    </message>
    <message>
        <source>半荘番号 %1 が範囲（-32768～32767）の外です。</source>
        <translation>Hanchan number %1 is out of range (-32768 to 32767).</translation>
    </message>
    <message>
        <source>%1の点数が 32 ビット整数の範囲の外です。</source>
        <translation>The score in %1 is out of the 32-bit integer range.</translation>
    </message>
    <message>
        <source>数が %1 個しかありません（7 個必要です）。</source>
        <translation>Only %1 numbers (7 are needed).</translation>
    </message>
    <message>
        <source>7 個目の数の後に余分な「,」があります。</source>
        <translation>An extra &quot;,&quot; follows the 7th number.</translation>
    </message>
    <message>
        <source>数が 7 個より多くあります。</source>
        <translation>More than 7 numbers.</translation>
    </message>
    <message>
        <source>半荘番号 %1 は 1 以上でなければなりません。</source>
        <translation>Hanchan number %1 must be 1 or more.</translation>
    </message>
    <message>
        <source>半荘番号 %1 が前の行の %2 より大きくありません。</source>
        <translation>Hanchan number %1 is not greater than %2 on the line before.</translation>
    </message>
    <message>
        <source>半荘番号 %1 が最後の行の %2 より大きくありません。</source>
        <translation>Hanchan number %1 is not greater than %2 on the last line.</translation>
    </message>
    <message>
        <source>書き込む行がありません。</source>
        <translation>There is no line to write.</translation>
    </message>
</context>
<context>
    <name>vesk::SettingsLimits</name>
    <message>
        <source>レート</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>持点</source>
        <translation>Start points</translation>
    </message>
    <message>
        <source>１位のウマ</source>
        <translation>Uma for 1st</translation>
    </message>
    <message>
        <source>２位のウマ</source>
        <translation>Uma for 2nd</translation>
    </message>
    <message>
        <source>同点者がいる場合のウマ設定</source>
        <translation>Uma when players tie</translation>
    </message>
    <message>
        <source>点数入力の合計はこの値で確かめます。</source>
        <translation>Score entry checks its total against this value.</translation>
    </message>
    <message>
        <source>ファイルのとおりに精算しています。</source>
        <translation>The money is settled as the file says.</translation>
    </message>
    <message>
        <source>「%1」の%2「%3」は、設定画面が書く 0 と 1 のどちらでもありません。%4</source>
        <translation>In &quot;%1&quot;, %2 &quot;%3&quot; is neither of the 0 and 1 that the Settings dialog writes. %4</translation>
    </message>
    <message>
        <source>「%1」の%2「%3」は、設定画面で入力できる範囲（%4～%5 の整数）の外です。%6</source>
        <translation>In &quot;%1&quot;, %2 &quot;%3&quot; is outside what the Settings dialog accepts (a whole number from %4 to %5). %6</translation>
    </message>
</context>
<context>
    <name>vesk::SettleHanchan</name>
    <message>
        <source>プレーヤー%1の金額が計算できる範囲を超えました</source>
        <translation>Player %1&apos;s amount is beyond the range that can be computed</translation>
    </message>
    <message>
        <source>%1の設定「%2」は数ではありません</source>
        <translation>The %1 setting &quot;%2&quot; is not a number</translation>
    </message>
    <message>
        <source>%1の設定「%2」は大きすぎます</source>
        <translation>The %1 setting &quot;%2&quot; is too large</translation>
    </message>
    <message>
        <source>レート</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>ウマ(1位)</source>
        <translation>Uma (1st)</translation>
    </message>
    <message>
        <source>ウマ(2位)</source>
        <translation>Uma (2nd)</translation>
    </message>
</context>
<context>
    <name>vesk::SettleUp</name>
    <message>
        <source>%1さん 収支 %2 チップ %3 場代 %4 合計 %5</source>
        <translation>%1: balance %2, chips %3, fee %4, total %5</translation>
    </message>
    <message>
        <source>%1さん → %2さん %3</source>
        <translation>%1 → %2 %3</translation>
    </message>
    <message>
        <source>【収支】</source>
        <translation>[Balances]</translation>
    </message>
    <message>
        <source>%1さん %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>【精算】</source>
        <translation>[Payments]</translation>
    </message>
    <message>
        <source>支払いはありません</source>
        <translation>No payments</translation>
    </message>
    <message>
        <source>【場代】</source>
        <translation>[Table fee]</translation>
    </message>
    <message>
        <source>%1さん → 店 %2</source>
        <translation>%1 → house %2</translation>
    </message>
    <message>
        <source>合計 %1</source>
        <translation>Total %1</translation>
    </message>
    <message>
        <source>半荘 %1</source>
        <translation>Hanchan %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source> ほか%1半荘</source>
        <translation> and %1 more</translation>
    </message>
    <message>
        <source>ウマなしでは1位も点数どおりに精算するため、支払いと受け取りが釣り合いません</source>
        <translation>with uma off first place is paid by its points too, so payments and receipts do not balance</translation>
    </message>
    <message>
        <source>同点1位の2人の取り分を1円単位に丸めた端数です</source>
        <translation>the yen left by rounding the two tied firsts&apos; shares</translation>
    </message>
    <message>
        <source>収支の合計が0になりません</source>
        <translation>the balances do not add up to 0</translation>
    </message>
    <message>
        <source>※ 受け取る人のいないお金が %1 あります（誰の分でもありません）</source>
        <translation>* %1 is received by no one (it belongs to no player)</translation>
    </message>
    <message>
        <source>※ 払う人のいないお金が %1 あります（誰の分でもありません）</source>
        <translation>* %1 is paid by no one (it belongs to no player)</translation>
    </message>
    <message>
        <source>&#x3000;%1（%2）：%3</source>
        <translation>  %1 (%2): %3</translation>
    </message>
    <message>
        <source>1位が同点のため、初期設定の同点ルール「%1」では1位の取り分を受け取る人がいません</source>
        <translation>first place was tied, and under the tie rule &quot;%1&quot; of Settings no one receives first place&apos;s share</translation>
    </message>
    <message>
        <source>&#x3000;ファイル › ルール詳細... で精算方式を「ゼロサム」にすると、同点者が順位とウマを分け合い、毎半荘の合計が 0 円になります</source>
        <translation>  With File › House rules... › Settlement &quot;Zero-sum&quot;, tied players share their places and uma, and every hanchan adds up to ¥0</translation>
    </message>
</context>
<context>
    <name>vesk::StoreError</name>
    <message>
        <source>ファイル「%1」が見つかりません。</source>
        <translation>The file &quot;%1&quot; cannot be found.</translation>
    </message>
    <message>
        <source>ファイル「%1」を読み込めません。%2</source>
        <translation>The file &quot;%1&quot; cannot be read. %2</translation>
    </message>
    <message>
        <source>ファイル「%1」の %2 行目が正しくありません。%3</source>
        <translation>Line %2 of the file &quot;%1&quot; is wrong. %3</translation>
    </message>
    <message>
        <source>ファイル「%1」の %2 行目には行末がなく、途中で切れています（「%3」）。</source>
        <translation>Line %2 of the file &quot;%1&quot; has no line end; it is cut short (&quot;%3&quot;).</translation>
    </message>
    <message>
        <source>ファイル「%1」に書き込めません。%2</source>
        <translation>The file &quot;%1&quot; cannot be written. %2</translation>
    </message>
</context>
<context>
    <name>vesk::SystemError</name>
    <message>
        <source>システムのエラーです（番号 %1）。</source>
        <translation>The system reported error number %1.</translation>
    </message>
    <message>
        <source>ディスクの空きがありません。</source>
        <translation>No space left on device.</translation>
    </message>
    <message>
        <source>ディスクの使用量の上限に達しています。</source>
        <translation>The disk quota is used up.</translation>
    </message>
    <message>
        <source>読み取り専用のファイルシステムです。</source>
        <translation>The file system is read-only.</translation>
    </message>
    <message>
        <source>アクセスが許可されていません。</source>
        <translation>Permission denied.</translation>
    </message>
    <message>
        <source>ファイルまたはフォルダがありません。</source>
        <translation>No such file or folder.</translation>
    </message>
    <message>
        <source>フォルダではありません。</source>
        <translation>Not a folder.</translation>
    </message>
    <message>
        <source>ファイルではなくフォルダです。</source>
        <translation>It is a folder, not a file.</translation>
    </message>
    <message>
        <source>同じ名前のものがすでにあります。</source>
        <translation>Something of the same name exists already.</translation>
    </message>
    <message>
        <source>フォルダが空ではありません。</source>
        <translation>The folder is not empty.</translation>
    </message>
    <message>
        <source>読み書きの途中でエラーが起きました（ディスクか接続の不具合かもしれません）。</source>
        <translation>An input/output error occurred (the disk or its connection may be failing).</translation>
    </message>
    <message>
        <source>出力先が閉じられました。</source>
        <translation>The output was closed by its reader.</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます。</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <source>名前が長すぎます。</source>
        <translation>The name is too long.</translation>
    </message>
    <message>
        <source>シンボリックリンクが多すぎるか、輪になっています。</source>
        <translation>Too many symbolic links, or links that form a loop.</translation>
    </message>
    <message>
        <source>開いているファイルが多すぎます。</source>
        <translation>Too many open files.</translation>
    </message>
    <message>
        <source>使用中です。</source>
        <translation>It is in use.</translation>
    </message>
    <message>
        <source>別のファイルシステムへは移せません。</source>
        <translation>It cannot be moved to another file system.</translation>
    </message>
    <message>
        <source>メモリが足りません。</source>
        <translation>Not enough memory.</translation>
    </message>
    <message>
        <source>一時的に使えません。</source>
        <translation>Temporarily unavailable.</translation>
    </message>
</context>
<context>
    <name>vesk::TieRule</name>
    <message>
        <source>２位が同点の時、１・４位のみ 「あり」</source>
        <translation>Tie for 2nd: 1st and 4th only</translation>
    </message>
    <message>
        <source>全員ウマ 「なし」</source>
        <translation>No uma at all</translation>
    </message>
</context>
<context>
    <name>vesk::WholeFile</name>
    <message>
        <source>ファイルではなくフォルダです。</source>
        <translation>It is a folder, not a file.</translation>
    </message>
    <message>
        <source>通常のファイルではなく、名前付きパイプ（FIFO）です。</source>
        <translation>It is a named pipe (FIFO), not a regular file.</translation>
    </message>
    <message>
        <source>通常のファイルではなく、デバイスです。</source>
        <translation>It is a device, not a regular file.</translation>
    </message>
    <message>
        <source>通常のファイルではなく、ソケットです。</source>
        <translation>It is a socket, not a regular file.</translation>
    </message>
    <message>
        <source>通常のファイルではありません。</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>大きすぎます（上限は %1 バイトです）。</source>
        <translation>It is too large (at most %1 bytes).</translation>
    </message>
    <message>
        <source>同じ名前のフォルダがあります。</source>
        <translation>A folder of the same name is in the way.</translation>
    </message>
    <message>
        <source>書き込みが完了しませんでした。</source>
        <translation>The write did not complete.</translation>
    </message>
</context>
<context>
    <name>vesk::lanview::LanView</name>
    <message>
        <source>空いているポートがありません。</source>
        <translation>No port is free.</translation>
    </message>
    <message>
        <source>ポート %1 から %2 までが使われています。別のポートを選んでください。</source>
        <translation>Ports %1 to %2 are all in use. Choose another port.</translation>
    </message>
</context>
<context>
    <name>vesk::lanview::Page</name>
    <message>
        <source>今夜のセッション</source>
        <translation>Tonight&apos;s session</translation>
    </message>
    <message>
        <source>順位</source>
        <translation>Standings</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>収支</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>半荘数</source>
        <translation>Hanchan</translation>
    </message>
    <message>
        <source>最近の半荘</source>
        <translation>Latest hanchan</translation>
    </message>
    <message>
        <source>半荘 %1</source>
        <translation>Hanchan %1</translation>
    </message>
    <message>
        <source>精算</source>
        <translation>Settle up</translation>
    </message>
    <message>
        <source>チップ</source>
        <translation>Chips</translation>
    </message>
    <message>
        <source>場代</source>
        <translation>Table fee</translation>
    </message>
    <message>
        <source>合計</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>支払いはありません。</source>
        <translation>Nobody needs to pay anyone.</translation>
    </message>
    <message>
        <source>誰も受け取らない金額: %1</source>
        <translation>Paid to no one: %1</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>通算成績 %1</source>
        <translation>Season stats, %1</translation>
    </message>
    <message>
        <source>セッション数</source>
        <translation>Nights</translation>
    </message>
    <message>
        <source>まだ半荘がありません。</source>
        <translation>No hanchan yet.</translation>
    </message>
    <message>
        <source>最新</source>
        <translation>Up to date</translation>
    </message>
    <message>
        <source>接続を待っています…</source>
        <translation>Waiting for the program…</translation>
    </message>
    <message>
        <source>プレーヤー%1</source>
        <translation>Player %1</translation>
    </message>
    <message>
        <source>yyyy年M月</source>
        <translation>MMMM yyyy</translation>
    </message>
    <message>
        <source>読み込み中…</source>
        <translation>Loading…</translation>
    </message>
</context>
<context>
    <name>vesk::program</name>
    <message>
        <source>ザ！ネモラ！Vesk！！</source>
        <translation>Nemora VESK</translation>
    </message>
    <message>
        <source>プログラムを終了します。</source>
        <translation>The program will now close.</translation>
    </message>
    <message>
        <source>シンボリックリンク</source>
        <translation>a symbolic link</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>特殊なファイル</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>ロックファイル「%1」のところに%2があるため、セッションを開けません。

これは他のウィンドウのロックではありません。「%1」を削除するか別の場所へ移してから、もう一度起動してください。</source>
        <translation>The session cannot be opened: where its lock file &quot;%1&quot; belongs there is %2.

This is not another window&apos;s lock. Delete &quot;%1&quot; or move it elsewhere, then start again.</translation>
    </message>
    <message>
        <source>「初期設定」で値を直してください。</source>
        <translation>Correct the values in Settings.</translation>
    </message>
    <message>
        <source>vesk: --lan-view=PORT のポートは 0 から 65535 までの数です。</source>
        <translation>vesk: the PORT of --lan-view=PORT is a number from 0 to 65535.</translation>
    </message>
</context>
<context>
    <name>vesk::ui::AboutBox</name>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Ver1.0.2</source>
        <translation>Ver1.0.2</translation>
    </message>
    <message>
        <source>企画・制作&#x3000;ネモラ工房</source>
        <translation>Made by  Nemora Workshop</translation>
    </message>
    <message>
        <source>絵と文字&#x3000;卓上堂</source>
        <translation>Art and type  Takujodo</translation>
    </message>
    <message>
        <source>感謝&#x3000;金曜の卓の皆さん</source>
        <translation>Thanks to  the Friday table</translation>
    </message>
    <message>
        <source>O K</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>vesk::ui::ArchiveViewer</name>
    <message>
        <source>過去のセッション</source>
        <translation>Past sessions</translation>
    </message>
    <message>
        <source>得点表</source>
        <translation>Score table</translation>
    </message>
    <message>
        <source>成績</source>
        <translation>Stats</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>過去のセッション %1</source>
        <translation>Past session %1</translation>
    </message>
</context>
<context>
    <name>vesk::ui::ArchiveWindow</name>
    <message>
        <source>過去のセッション</source>
        <translation>Past sessions</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>参加者</source>
        <translation>Players</translation>
    </message>
    <message>
        <source>半荘数</source>
        <translation>Hanchan</translation>
    </message>
    <message>
        <source>「新規開始」で保存されたセッションはまだありません。</source>
        <translation>No session has been saved by &quot;New session&quot; yet.</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>このセッションを再開</source>
        <translation>Resume this session</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>（読めません）</source>
        <translation>(unreadable)</translation>
    </message>
    <message>
        <source>ザ！ネモラ！Vesk！！</source>
        <translation>Nemora VESK</translation>
    </message>
    <message>
        <source>新規開始</source>
        <translation>New session</translation>
    </message>
    <message>
        <source>再開で入れ替え</source>
        <translation>Replaced by a restore</translation>
    </message>
    <message>
        <source>取り消しの前</source>
        <translation>Before an undo</translation>
    </message>
    <message>
        <source>削除の前</source>
        <translation>Before a deletion</translation>
    </message>
    <message>
        <source>修正の前</source>
        <translation>Before a correction</translation>
    </message>
    <message>
        <source>再開の前</source>
        <translation>Before a restore</translation>
    </message>
    <message>
        <source>破損した行の修復の前</source>
        <translation>Before a damaged line was repaired</translation>
    </message>
    <message>
        <source>保存の理由</source>
        <translation>Kept because</translation>
    </message>
    <message>
        <source>削除...</source>
        <translation>Delete...</translation>
    </message>
    <message>
        <source>%1（今のセッション）</source>
        <translation>%1 (current session)</translation>
    </message>
    <message>
        <source>%1&#x3000;%2&#x3000;%3半荘</source>
        <translation>%1  %2  %3 hanchan</translation>
    </message>
    <message>
        <source>このセッションと、その版 %1 個を削除します。</source>
        <translation>This session and its %1 version(s) will be deleted.</translation>
    </message>
    <message>
        <source>このセッションを削除します。</source>
        <translation>This session will be deleted.</translation>
    </message>
    <message>
        <source>このセッションの版（%1）を削除します。</source>
        <translation>This version of the session (%1) will be deleted.</translation>
    </message>
    <message>
        <source>削除したものは元に戻せません。</source>
        <translation>What is deleted cannot be brought back.</translation>
    </message>
</context>
<context>
    <name>vesk::ui::BalanceChart</name>
    <message>
        <source>収支</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>まだ半荘が記録されていません</source>
        <translation>No hanchan recorded yet</translation>
    </message>
    <message>
        <source>半荘</source>
        <translation>Hanchan</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>半荘 %1</source>
        <translation>Hanchan %1</translation>
    </message>
    <message>
        <source>（休み）</source>
        <translation>(sat out)</translation>
    </message>
</context>
<context>
    <name>vesk::ui::ChartWindow</name>
    <message>
        <source>グラフ</source>
        <translation>Chart</translation>
    </message>
</context>
<context>
    <name>vesk::ui::ErrorBox</name>
    <message>
        <source>はい</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>いいえ</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>vesk::ui::Export</name>
    <message>
        <source>ザ！ネモラ！Vesk！！</source>
        <translation>Nemora VESK</translation>
    </message>
    <message>
        <source>「%1」に書き出せませんでした。</source>
        <translation>Could not export to &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>画像を作れませんでした。</source>
        <translation>The image could not be made.</translation>
    </message>
    <message>
        <source>CSV で保存</source>
        <translation>Save as CSV</translation>
    </message>
    <message>
        <source>CSV ファイル (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>得点表を画像で保存</source>
        <translation>Save score table as image</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>グラフを画像で保存</source>
        <translation>Save chart as image</translation>
    </message>
    <message>
        <source>Excel 用 CSV で保存</source>
        <translation>Save CSV for Excel</translation>
    </message>
</context>
<context>
    <name>vesk::ui::LanViewWindow</name>
    <message>
        <source>%1 台のスマホが見ています。</source>
        <translation>Phones watching: %1</translation>
    </message>
    <message>
        <source>スマホで見る</source>
        <translation>View on phones</translation>
    </message>
    <message>
        <source>オンにすると、同じネットワークにつながったスマホで今夜の成績を見られます。見るだけで、スマホから変えることはできません。
QRコードを読み取るか、アドレスをブラウザで開いてください。</source>
        <translation>When it is on, phones on the same network can see tonight&apos;s results. They can only look: nothing can be changed from a phone.
Scan a QR code, or open an address in a browser.</translation>
    </message>
    <message>
        <source>スマホで見られるようにする</source>
        <translation>Let phones see tonight</translation>
    </message>
    <message>
        <source>ポート</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>QRコードとアドレスはオンにするたびに新しくなり、前のものでは見られなくなります。</source>
        <translation>The QR codes and addresses are new each time the view is switched on; the old ones stop working.</translation>
    </message>
    <message>
        <source>オフです。</source>
        <translation>Off.</translation>
    </message>
    <message>
        <source>（このパソコンで見るとき）</source>
        <translation>(to look on this computer)</translation>
    </message>
    <message>
        <source>スマホで見る...</source>
        <translation>View on phones...</translation>
    </message>
    <message>
        <source>スマホ表示中（%1 台）</source>
        <translation>Phone view on (%1 watching)</translation>
    </message>
</context>
<context>
    <name>vesk::ui::LanguageMenu</name>
    <message>
        <source>言語 / Language</source>
        <translation>言語 / Language</translation>
    </message>
    <message>
        <source>システムの設定に従う</source>
        <translation>System setting</translation>
    </message>
    <message>
        <source>日本語</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>言語の設定は次に起動したときから使われます。</source>
        <translation>The language applies from the next start.</translation>
    </message>
    <message>
        <source>言語の設定を保存できませんでした。</source>
        <translation>The language setting could not be saved.</translation>
    </message>
</context>
<context>
    <name>vesk::ui::MainWindow</name>
    <message>
        <source>ザ！ネモラ！Vesk！！</source>
        <translation>Nemora VESK</translation>
    </message>
    <message>
        <source>新規開始</source>
        <translation>New session</translation>
    </message>
    <message>
        <source>初期設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>場所決め</source>
        <translation>Seat draw</translation>
    </message>
    <message>
        <source>点数入力</source>
        <translation>Enter scores</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>初期設定...</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>ルール詳細...</source>
        <translation>House rules...</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>点数入力...</source>
        <translation>Enter scores...</translation>
    </message>
    <message>
        <source>点数エディタ</source>
        <translation>Score editor</translation>
    </message>
    <message>
        <source>直前の半荘を取り消す</source>
        <translation>Undo last hanchan</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>半荘を削除しました。削除前の記録は 集計 › 過去のセッション にあります。</source>
        <translation>Hanchan deleted. The session before the deletion is under Totals › Past sessions.</translation>
    </message>
    <message>
        <source>再開しました。それまでの記録は 集計 › 過去のセッション にあります。</source>
        <translation>Resumed. The session you had is under Totals › Past sessions.</translation>
    </message>
    <message>
        <source>集計 › 過去のセッション で %1 の行を選び、「このセッションを再開」を押すと戻せます。
保存先: %2</source>
        <translation>To go back, choose the row of %1 in Totals › Past sessions and press &quot;Resume this session&quot;.
Saved in: %2</translation>
    </message>
    <message>
        <source>第%1半荘を取り消します。</source>
        <translation>Undo hanchan %1.</translation>
    </message>
    <message>
        <source>取り消す前の記録は 集計 › 過去のセッション に保存され、そこから元に戻せます。</source>
        <translation>The record before the undo is saved under Totals › Past sessions and can be brought back from there.</translation>
    </message>
    <message>
        <source>この半荘を修正...</source>
        <translation>Correct this hanchan...</translation>
    </message>
    <message>
        <source>表を拡大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>表を縮小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>表を元の大きさに</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>表の大きさ：%1%</source>
        <translation>Table size: %1%</translation>
    </message>
    <message>
        <source>表の大きさを保存できませんでした。</source>
        <translation>The table size could not be saved.</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>新規開始の前のセッションを、そのまま今のセッションに戻します</source>
        <translation>Brings the session from before the new session back, exactly as it was</translation>
    </message>
    <message>
        <source>再開しました。</source>
        <translation>Resumed.</translation>
    </message>
    <message>
        <source>新規開始しました。</source>
        <translation>New session started.</translation>
    </message>
    <message>
        <source>新規開始。前のセッションは 集計 › 過去のセッション にあります。</source>
        <translation>New session. The previous one is in Totals › Past sessions.</translation>
    </message>
    <message>
        <source>取り消しました。前の記録は 集計 › 過去のセッション にあります。</source>
        <translation>Undone. The record before is in Totals › Past sessions.</translation>
    </message>
</context>
<context>
    <name>vesk::ui::RuleExamples</name>
    <message>
        <source>%1位 %2</source>
        <translation>Place %1: %2</translation>
    </message>
    <message>
        <source>点</source>
        <translation> pts</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>1位が同点 %1 → %2（合計 %3）</source>
        <translation>Tie for 1st: %1 → %2 (sum %3)</translation>
    </message>
    <message>
        <source>飛び賞なし</source>
        <translation>No tobi prize</translation>
    </message>
    <message>
        <source>4位 %1 → 1位に %2</source>
        <translation>4th at %1 → pays 1st %2</translation>
    </message>
    <message>
        <source>チップなし</source>
        <translation>No chips</translation>
    </message>
    <message>
        <source>チップ +3枚 → %1、-3枚 → %2</source>
        <translation>Chips +3 → %1, -3 → %2</translation>
    </message>
    <message>
        <source>場代なし</source>
        <translation>No table fee</translation>
    </message>
    <message>
        <source>8半荘打った人 → 店に %1</source>
        <translation>8 hanchan played → house gets %1</translation>
    </message>
</context>
<context>
    <name>vesk::ui::RulesDialog</name>
    <message>
        <source>ルール詳細</source>
        <translation>House rules</translation>
    </message>
    <message>
        <source>点</source>
        <translation> pts</translation>
    </message>
    <message>
        <source>標準</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>なし（1点単位）</source>
        <translation>None (to the point)</translation>
    </message>
    <message>
        <source>四捨五入</source>
        <translation>Round half up</translation>
    </message>
    <message>
        <source>五捨六入</source>
        <translation>Round 6 and up</translation>
    </message>
    <message>
        <source>切り捨て</source>
        <translation>Round down</translation>
    </message>
    <message>
        <source>標準（初期設定の同点ルール）</source>
        <translation>Standard (tie rule in Settings)</translation>
    </message>
    <message>
        <source>ゼロサム</source>
        <translation>Zero-sum</translation>
    </message>
    <message>
        <source>円</source>
        <translation> yen</translation>
    </message>
    <message>
        <source>返し</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>点数をお金にする基準点。これより上は受け取り、下は支払いです。</source>
        <translation>Money counts from these points: above them a player receives, below pays.</translation>
    </message>
    <message>
        <source>端数</source>
        <translation>Rounding</translation>
    </message>
    <message>
        <source>基準点との差（千点単位）の端数をどう丸めるか。</source>
        <translation>How the difference from the return, in thousands, is rounded.</translation>
    </message>
    <message>
        <source>精算方式</source>
        <translation>Settlement</translation>
    </message>
    <message>
        <source>ゼロサムでは同点者が順位とウマを分け合い、毎半荘の合計が 0 円になります。</source>
        <translation>Zero-sum: tied players share places and uma; each hanchan adds up to ¥0.</translation>
    </message>
    <message>
        <source>飛び賞</source>
        <translation>Tobi prize</translation>
    </message>
    <message>
        <source>0 点未満で終えた人が 1 位に払う額（半荘ごと）。</source>
        <translation>Paid to 1st by a player who ends below 0 points (per hanchan).</translation>
    </message>
    <message>
        <source>チップ</source>
        <translation>Chips</translation>
    </message>
    <message>
        <source>チップ 1 枚の額。枚数は「精算」で入力します。</source>
        <translation>The value of one chip. The counts are entered in Settle up.</translation>
    </message>
    <message>
        <source>場代</source>
        <translation>Table fee</translation>
    </message>
    <message>
        <source>打った半荘ごとに 1 人が店に払う額。精算では別に示します。</source>
        <translation>Paid to the house per player and hanchan; Settle up shows it apart.</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>すべて標準に戻す</source>
        <translation>All to standard</translation>
    </message>
    <message>
        <source>例: %1</source>
        <translation>E.g. %1</translation>
    </message>
    <message>
        <source>例を計算できません: %1</source>
        <translation>No example can be computed: %1</translation>
    </message>
    <message>
        <source>例は「初期設定」のレート %1円／1000点、ウマなしで計算しています。</source>
        <translation>Examples use the rate in Settings, ¥%1 per 1000 points, without uma.</translation>
    </message>
    <message>
        <source>例は「初期設定」のレート %1円／1000点、ウマ %2・%3円、%4で計算しています。</source>
        <translation>Examples use Settings: rate ¥%1 per 1000 points, uma ¥%2/¥%3, %4.</translation>
    </message>
    <message>
        <source>同点時は２位同点のみ１・４位にウマ</source>
        <translation>on a tie, uma for 1st and 4th only when 2nd ties</translation>
    </message>
    <message>
        <source>同点時はウマなし</source>
        <translation>no uma on a tie</translation>
    </message>
    <message>
        <source>ザ！ネモラ！Vesk！！</source>
        <translation>Nemora VESK</translation>
    </message>
    <message>
        <source>ルールは保存されていません。</source>
        <translation>The rules were not saved.</translation>
    </message>
</context>
<context>
    <name>vesk::ui::ScoreEditor</name>
    <message>
        <source>点数エディタ</source>
        <translation>Score editor</translation>
    </message>
    <message>
        <source>半荘</source>
        <translation>Hanchan</translation>
    </message>
    <message>
        <source>←&#x3000;前半荘</source>
        <translation>← Previous</translation>
    </message>
    <message>
        <source>次半荘&#x3000;→</source>
        <translation>Next →</translation>
    </message>
    <message>
        <source>変&#x3000;更</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>この半荘を削除</source>
        <translation>Delete hanchan</translation>
    </message>
    <message>
        <source>記録された半荘はまだありません。</source>
        <translation>No hanchan recorded yet.</translation>
    </message>
    <message>
        <source>第%1半荘を削除します。</source>
        <translation>Delete hanchan %1.</translation>
    </message>
    <message>
        <source>後の半荘の番号は一つずつ繰り上がります。</source>
        <translation>The hanchan after it move up one number.</translation>
    </message>
    <message>
        <source>削除する前の記録は 集計 › 過去のセッション に保存され、そこから元に戻せます。</source>
        <translation>The record before the deletion is saved under Totals › Past sessions and can be brought back from there.</translation>
    </message>
    <message>
        <source>ネモラＶｅｓｋ！</source>
        <translation>Nemora VESK</translation>
    </message>
</context>
<context>
    <name>vesk::ui::ScoreEntryDialog</name>
    <message>
        <source>点数入力</source>
        <translation>Enter scores</translation>
    </message>
    <message>
        <source>点数は、そのまま入力します。 </source>
        <translation>Enter the points as they are. </translation>
    </message>
    <message>
        <source>（例：&quot;16800点&quot;の場合 → &quot;16800&quot;と入力）</source>
        <translation>(e.g. for 16800 points, enter &quot;16800&quot;)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>点数キーボード</source>
        <translation>Score keypad</translation>
    </message>
    <message>
        <source>万</source>
        <translation>10k</translation>
    </message>
    <message>
        <source>千</source>
        <translation>1k</translation>
    </message>
    <message>
        <source>百</source>
        <translation>100</translation>
    </message>
    <message>
        <source>確 定</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>ネモラＶｅｓｋ！</source>
        <translation>Nemora VESK</translation>
    </message>
</context>
<context>
    <name>vesk::ui::ScoreFields</name>
    <message>
        <source>%1人目</source>
        <translation>Player %1</translation>
    </message>
    <message>
        <source>%1人目（%2）</source>
        <translation>Player %1 (%2)</translation>
    </message>
    <message>
        <source>%1の点数「%2」は整数ではありません。</source>
        <translation>The score of %1, &quot;%2&quot;, is not a whole number.</translation>
    </message>
    <message>
        <source>点数は数字だけで入力してください（例：16800、-5000）。</source>
        <translation>Enter scores in digits only (e.g. 16800, -5000).</translation>
    </message>
    <message>
        <source>%1の点数 999 は記録できません。</source>
        <translation>The score 999 of %1 cannot be recorded.</translation>
    </message>
    <message>
        <source>999 は不参加の印と区別できないため、点数として使えません。</source>
        <translation>999 marks a player who sat out, so it cannot be a score.</translation>
    </message>
    <message>
        <source>持ち点の設定「%1」が数値ではありません。</source>
        <translation>The starting points &quot;%1&quot; are not a number.</translation>
    </message>
    <message>
        <source>初期設定で持ち点を確認してください。</source>
        <translation>Check the starting points in Settings.</translation>
    </message>
    <message>
        <source>入力点数に誤りがあります。</source>
        <translation>The scores entered are wrong.</translation>
    </message>
    <message>
        <source>もう一度確認してください。</source>
        <translation>Please check them again.</translation>
    </message>
    <message>
        <source>%1人 合計 ？ / %2（%3人目が数字ではありません）</source>
        <translation>%1 players, total ? / %2 (row %3: not a number)</translation>
    </message>
    <message>
        <source>%1人 合計 %2（持ち点が数値ではありません）</source>
        <translation>%1 players, total %2 (starting points: not a number)</translation>
    </message>
    <message>
        <source>%1人 合計 %2 / %3</source>
        <translation>%1 players, total %2 / %3</translation>
    </message>
    <message>
        <source>（あと %1）</source>
        <translation> (%1 short)</translation>
    </message>
    <message>
        <source>（%1 多い）</source>
        <translation> (%1 over)</translation>
    </message>
    <message>
        <source>（一致）</source>
        <translation> (matches)</translation>
    </message>
    <message>
        <source>合計は %1 点で、%2 点に %3 点足りません。</source>
        <translation>The total is %1, %3 short of %2.</translation>
    </message>
    <message>
        <source>合計は %1 点で、%2 点より %3 点多くなっています。</source>
        <translation>The total is %1, %3 over %2.</translation>
    </message>
    <message>
        <source>点数が入っているのは %1 人分です（普通は 4 人）。</source>
        <translation>Scores are filled in for %1 players (usually 4).</translation>
    </message>
    <message>
        <source>次の人は、この半荘に参加しなかった人として記録されます：
%1</source>
        <translation>These players will be recorded as not playing this hanchan:
%1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 人が参加した半荘として記録されます。</source>
        <translation>The hanchan will be recorded with %1 players.</translation>
    </message>
    <message>
        <source>このまま記録しますか？</source>
        <translation>Record it like this?</translation>
    </message>
</context>
<context>
    <name>vesk::ui::ScoreboardImage</name>
    <message>
        <source>金額</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>収支</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>点数（最新の %1 半荘）</source>
        <translation>Scores (last %1 hanchan)</translation>
    </message>
    <message>
        <source>点数</source>
        <translation>Scores</translation>
    </message>
</context>
<context>
    <name>vesk::ui::SeasonTableModel</name>
    <message>
        <source>名前のないプレーヤー（%1 のセッション）</source>
        <translation>Unnamed player (session of %1)</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1（今のセッション）</source>
        <translation>%1 (current session)</translation>
    </message>
    <message>
        <source>読めません</source>
        <translation>Unreadable</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>半荘数</source>
        <translation>Hanchan</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>セッション数</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>収支</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>半荘平均</source>
        <translation>Per hanchan</translation>
    </message>
    <message>
        <source>平均順位</source>
        <translation>Avg rank</translation>
    </message>
    <message>
        <source>1位</source>
        <translation>1st</translation>
    </message>
    <message>
        <source>2位</source>
        <translation>2nd</translation>
    </message>
    <message>
        <source>3位</source>
        <translation>3rd</translation>
    </message>
    <message>
        <source>4位</source>
        <translation>4th</translation>
    </message>
    <message>
        <source>1位率</source>
        <translation>1st %</translation>
    </message>
    <message>
        <source>2位率</source>
        <translation>2nd %</translation>
    </message>
    <message>
        <source>3位率</source>
        <translation>3rd %</translation>
    </message>
    <message>
        <source>4位率</source>
        <translation>4th %</translation>
    </message>
    <message>
        <source>最高</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>最低</source>
        <translation>Worst</translation>
    </message>
    <message>
        <source>チップ</source>
        <translation>Chips</translation>
    </message>
    <message>
        <source>場代</source>
        <translation>Table fee</translation>
    </message>
    <message>
        <source>合計</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>vesk::ui::SeasonWindow</name>
    <message>
        <source>通算成績</source>
        <translation>Season stats</translation>
    </message>
    <message>
        <source>今月</source>
        <translation>This month</translation>
    </message>
    <message>
        <source>今年</source>
        <translation>This year</translation>
    </message>
    <message>
        <source>全期間</source>
        <translation>All time</translation>
    </message>
    <message>
        <source>期間</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>～</source>
        <translation>to</translation>
    </message>
    <message>
        <source>成績</source>
        <translation>Stats</translation>
    </message>
    <message>
        <source>セッション別</source>
        <translation>By session</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>名前を変えたプレーヤーの成績を一つにまとめます。元の名前で記録されたセッションは、新しい名前の成績に入ります（過去のセッションのフォルダの aliases.ini に保存します）。</source>
        <translation>Merges the stats of players who changed their name. Sessions recorded under the old name count for the new name (saved in aliases.ini in the past sessions&apos; folder).</translation>
    </message>
    <message>
        <source>元の名前</source>
        <translation>Old name</translation>
    </message>
    <message>
        <source>新しい名前</source>
        <translation>New name</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>名前の統合</source>
        <translation>Name merges</translation>
    </message>
    <message>
        <source>表をコピー</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>CSV で保存...</source>
        <translation>Save as CSV...</translation>
    </message>
    <message>
        <source>グラフを画像で保存...</source>
        <translation>Save chart as image...</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>セッション</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>読めないセッションがあります。この期間の集計に入っていません。</source>
        <translation>Some sessions cannot be read; they are left out of these totals.</translation>
    </message>
    <message>
        <source>%1（%2）: %3</source>
        <translation>%1 (%2): %3</translation>
    </message>
    <message>
        <source>名前の統合を読めないため、名前をまとめずに集計しています。%1</source>
        <translation>The name merges cannot be read, so names are not merged. %1</translation>
    </message>
    <message>
        <source>ザ！ネモラ！Vesk！！</source>
        <translation>Nemora VESK</translation>
    </message>
    <message>
        <source>名前の統合を保存できませんでした。</source>
        <translation>The name merges could not be saved.</translation>
    </message>
    <message>
        <source>CSV で保存</source>
        <translation>Save as CSV</translation>
    </message>
    <message>
        <source>CSV ファイル (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>グラフを画像で保存</source>
        <translation>Save chart as image</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>Excel 用 CSV...</source>
        <translation>CSV for Excel...</translation>
    </message>
    <message>
        <source>Excel 用（BOM 付き UTF-8）の CSV で保存</source>
        <translation>Save CSV for Excel (UTF-8 with BOM)</translation>
    </message>
    <message>
        <source>Excel 用 CSV で保存</source>
        <translation>Save CSV for Excel</translation>
    </message>
    <message>
        <source>過去のセッションを読めないため、集計に入っていません。%1</source>
        <translation>The past sessions cannot be read, so they are not in these totals. %1</translation>
    </message>
</context>
<context>
    <name>vesk::ui::SeatDrawDialog</name>
    <message>
        <source>場所決め</source>
        <translation>Seat draw</translation>
    </message>
    <message>
        <source>スタート</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>ネモラＶＥＳＫ！</source>
        <translation>Nemora VESK</translation>
    </message>
    <message>
        <source>空白を入力できるのは、</source>
        <translation>Only the 5th and 6th names</translation>
    </message>
    <message>
        <source>左から５番目と６番目だけです。</source>
        <translation>from the left may be blank.</translation>
    </message>
    <message>
        <source>ストップ</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>同じ名前があります：%1</source>
        <translation>Same name twice: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>同じ名前があります</source>
        <translation>Same name twice</translation>
    </message>
    <message>
        <source>抜け番を順番に</source>
        <translation>Take turns sitting out</translation>
    </message>
    <message>
        <source>抜ける人を、この夜に抜けた回数の少ない人から選びます。</source>
        <translation>Those who have sat out least tonight sit out next.</translation>
    </message>
</context>
<context>
    <name>vesk::ui::SettingsDialog</name>
    <message>
        <source>初期設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>プレーヤー名</source>
        <translation>Players</translation>
    </message>
    <message>
        <source>レート</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>円／1000点</source>
        <translation>yen/1000 pts</translation>
    </message>
    <message>
        <source>持点</source>
        <translation>Start points</translation>
    </message>
    <message>
        <source>点</source>
        <translation>pts</translation>
    </message>
    <message>
        <source>ウマ</source>
        <translation>Uma</translation>
    </message>
    <message>
        <source>設定する</source>
        <translation>On</translation>
    </message>
    <message>
        <source>設定しない</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>１位</source>
        <translation>1st</translation>
    </message>
    <message>
        <source>円</source>
        <translation>yen</translation>
    </message>
    <message>
        <source>２位</source>
        <translation>2nd</translation>
    </message>
    <message>
        <source>同点者がいる場合のウマ設定</source>
        <translation>Uma when players tie</translation>
    </message>
    <message>
        <source>詳細説明...</source>
        <translation>Details...</translation>
    </message>
    <message>
        <source> クリックすると詳細説明を表示します</source>
        <translation> Click for details</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>ザ!ネモラ!VESK!!</source>
        <translation>Nemora VESK</translation>
    </message>
    <message>
        <source>プレーヤー名は５番目と６番目以外、</source>
        <translation>Only the 5th and 6th player names</translation>
    </message>
    <message>
        <source>空白を入力できません。</source>
        <translation>may be left blank.</translation>
    </message>
    <message>
        <source>%1番目のプレーヤー名に使えない文字が含まれています。</source>
        <translation>Player name %1 holds a character that names cannot use.</translation>
    </message>
    <message>
        <source>ダブルクォーテーション（&quot;）や改行・タブなどの制御文字は名前に使えません。</source>
        <translation>Double quotes (&quot;) and control characters such as line breaks or tabs cannot be used in names.</translation>
    </message>
    <message>
        <source>%1は %2 から %3 までの整数で入力してください。</source>
        <translation>%1: enter a whole number from %2 to %3.</translation>
    </message>
    <message>
        <source>入力された値：（空欄）</source>
        <translation>Value entered: (blank)</translation>
    </message>
    <message>
        <source>入力された値：「%1」</source>
        <translation>Value entered: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>１位のウマ</source>
        <translation>Uma for 1st</translation>
    </message>
    <message>
        <source>２位のウマ</source>
        <translation>Uma for 2nd</translation>
    </message>
    <message>
        <source>同点者がいる場合のウマの設定について</source>
        <translation>About uma when players tie</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1円・%2円</source>
        <translation>¥%1 / ¥%2</translation>
    </message>
    <message>
        <source>レート：%1 → %2</source>
        <translation>Rate: %1 → %2</translation>
    </message>
    <message>
        <source>ウマ：%1 → %2</source>
        <translation>Uma: %1 → %2</translation>
    </message>
    <message>
        <source>同点ルール：%1 → %2</source>
        <translation>Tie rule: %1 → %2</translation>
    </message>
    <message>
        <source>%1&#x3000;%2 → %3</source>
        <translation>%1  %2 → %3</translation>
    </message>
    <message>
        <source>設定は夜の全部の半荘に使われます。記録済みの %1 半荘を新しい設定で計算し直します。</source>
        <translation>Settings apply to every hanchan of the night: the %1 hanchan recorded will be settled again with the new settings.</translation>
    </message>
    <message>
        <source>収支（今 → 変更後）：</source>
        <translation>Balances (now → after):</translation>
    </message>
    <message>
        <source>この設定にしますか？</source>
        <translation>Save these settings?</translation>
    </message>
    <message>
        <source>同点者がいる場合、

１位のウマを４位が、２位のウマを３位が負担するということができません。

例えば、３位が同点で二人いる場合、4位がいないことになり

１位のウマを誰が負担するかという問題が発生します。

「全員ウマなし」は、何位だろうと同点者がいた場合

無条件にその半荘はウマは「なし」にします。

「２位が同点時・・・」は、同点者が２位の場合、１位と４位は確定しているので、

１位と４位のみ「ウマあり」とし、２位（＝３位）は「なし」にします。</source>
        <translation>When players tie, the usual rule, 4th paying the uma of 1st and 3rd that of 2nd, cannot always apply. With two players tied for 3rd, for example, there is no 4th: who pays the uma of 1st?

&quot;No uma at all&quot;: whenever players tie, for whatever place, that hanchan has no uma.

&quot;Tie for 2nd: 1st and 4th only&quot;: when the tie is for 2nd, 1st and 4th are clear, so only 1st and 4th get uma, and the tied 2nd (= 3rd) none.</translation>
    </message>
    <message>
        <source>%1「%2」（0 か 1）</source>
        <translation>%1 &quot;%2&quot; (0 or 1)</translation>
    </message>
    <message>
        <source>%1「%2」（%3～%4 の整数）</source>
        <translation>%1 &quot;%2&quot; (a whole number from %3 to %4)</translation>
    </message>
    <message>
        <source>設定ファイルに、この画面では入力できない値があります: %1。値を直して「設定」を押してください。</source>
        <translation>The settings file holds values this dialog does not accept: %1. Correct them and press Save.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>vesk::ui::SettlementWindow</name>
    <message>
        <source>精算</source>
        <translation>Settle up</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>収支</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>チップを反映</source>
        <translation>Apply chips</translation>
    </message>
    <message>
        <source>入力したチップの枚数を保存して、支払いに入れます</source>
        <translation>Saves the chip counts entered and adds them to the payments</translation>
    </message>
    <message>
        <source>場代（店へ）</source>
        <translation>Table fee (to the house)</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>収支と支払いを文字でクリップボードに写します</source>
        <translation>Copies the balances and payments as text to the clipboard</translation>
    </message>
    <message>
        <source>支払い</source>
        <translation>Payments</translation>
    </message>
    <message>
        <source>まだ半荘が記録されていません</source>
        <translation>No hanchan recorded yet</translation>
    </message>
    <message>
        <source>支払いはありません</source>
        <translation>No payments</translation>
    </message>
    <message>
        <source>%1さん %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>合計 %1</source>
        <translation>Total %1</translation>
    </message>
    <message>
        <source>チップ枚数</source>
        <translation>Chip count</translation>
    </message>
    <message>
        <source>チップ</source>
        <translation>Chips</translation>
    </message>
    <message>
        <source>場代</source>
        <translation>Table fee</translation>
    </message>
    <message>
        <source>合計</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>チップの合計が %1 枚です。合計が 0 になると反映できます。</source>
        <translation>The chips add up to %1. They can be applied once they add up to 0.</translation>
    </message>
    <message>
        <source>「チップを反映」で支払いに入ります。</source>
        <translation>&quot;Apply chips&quot; adds them to the payments.</translation>
    </message>
    <message>
        <source>チップの枚数を入力してください（勝ちは +、負けは −）。</source>
        <translation>Enter the chip counts (won +, lost −).</translation>
    </message>
    <message>
        <source>ザ！ネモラ！Vesk！！</source>
        <translation>Nemora VESK</translation>
    </message>
    <message>
        <source>コピーしました</source>
        <translation>Copied</translation>
    </message>
</context>
<context>
    <name>vesk::ui::StatisticsModel</name>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>半荘数</source>
        <translation>Hanchan</translation>
    </message>
    <message>
        <source>1位</source>
        <translation>1st</translation>
    </message>
    <message>
        <source>2位</source>
        <translation>2nd</translation>
    </message>
    <message>
        <source>3位</source>
        <translation>3rd</translation>
    </message>
    <message>
        <source>4位</source>
        <translation>4th</translation>
    </message>
    <message>
        <source>平均順位</source>
        <translation>Avg rank</translation>
    </message>
    <message>
        <source>トップ率</source>
        <translation>Top %</translation>
    </message>
    <message>
        <source>連対率</source>
        <translation>Top 2 %</translation>
    </message>
    <message>
        <source>ラス率</source>
        <translation>Last %</translation>
    </message>
    <message>
        <source>平均点</source>
        <translation>Avg points</translation>
    </message>
    <message>
        <source>収支</source>
        <translation>Balance</translation>
    </message>
</context>
<context>
    <name>vesk::ui::StatisticsWindow</name>
    <message>
        <source>成績</source>
        <translation>Stats</translation>
    </message>
    <message>
        <source>出場した半荘だけで数えます。同点は上の順位を分け合います。</source>
        <translation>Counts only the hanchan each played. Tied players share the higher place.</translation>
    </message>
</context>
<context>
    <name>vesk::ui::SummaryMenu</name>
    <message>
        <source>集計</source>
        <translation>Totals</translation>
    </message>
    <message>
        <source>精算</source>
        <translation>Settle up</translation>
    </message>
    <message>
        <source>成績</source>
        <translation>Stats</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>書き出し</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>表をコピー</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>CSV で保存...</source>
        <translation>Save as CSV...</translation>
    </message>
    <message>
        <source>得点表を画像で保存...</source>
        <translation>Save score table as image...</translation>
    </message>
    <message>
        <source>グラフを画像で保存...</source>
        <translation>Save chart as image...</translation>
    </message>
    <message>
        <source>過去のセッション</source>
        <translation>Past sessions</translation>
    </message>
    <message>
        <source>通算成績</source>
        <translation>Season stats</translation>
    </message>
    <message>
        <source>Excel 用（BOM 付き UTF-8）の CSV で保存...</source>
        <translation>Save CSV for Excel (UTF-8 with BOM)...</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A third language for the tests only: it shows that one catalogue and one
     entry of the language list are all a language needs. -->
<TS version="2.1" language="eo" sourcelanguage="en_GB">
<context>
    <name>TorvaLink</name>
    <message>
        <source> Search</source>
        <translation> Serĉi</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Konekti</translation>
    </message>
</context>
<context>
    <name>CoreMessage</name>
    <message>
        <source>cannot open</source>
        <translation>ne eblas malfermi</translation>
    </message>
</context>
</TS>

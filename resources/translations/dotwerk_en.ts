<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>dotwerk::MainWindow</name>
    <message>
        <source>&amp;Plik</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Zapisz plik źródłowy *.c</source>
        <translation>Save source file *.c</translation>
    </message>
    <message>
        <source>Zapisz plik nagłówkowy *.h</source>
        <translation>Save header file *.h</translation>
    </message>
    <message>
        <source>Davud Ezev Azodovudo (ZOR)</source>
        <translation>Davud Ezev Azodovudo (ZOR)</translation>
    </message>
    <message>
        <source>Zakończ</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>&amp;Ustawienia</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>&amp;Język</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>Jak w systemie</source>
        <translation>As the system</translation>
    </message>
    <message>
        <source>Nie można zapisać wyboru języka w ustawieniach.</source>
        <translation>The choice of language cannot be saved in the settings.</translation>
    </message>
    <message>
        <source>Język zmieni się przy następnym uruchomieniu programu.</source>
        <translation>The language changes at the next start of the program.</translation>
    </message>
    <message>
        <source>Język</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Tekst</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Grafika</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>Konwersja RGB</source>
        <translation>RGB conversion</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>plik źródłowy:</source>
        <translation>source file:</translation>
    </message>
    <message>
        <source>clear all</source>
        <translation>clear all</translation>
    </message>
    <message>
        <source>Wyczyść wszystkie znaki</source>
        <translation>Clear all characters</translation>
    </message>
    <message>
        <source>plik nagłówkowy:</source>
        <translation>header file:</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
</context>
</TS>

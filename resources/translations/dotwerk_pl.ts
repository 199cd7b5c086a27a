<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="pl_PL">
<context>
    <name>dotwerk::MainWindow</name>
    <message>
        <source>&amp;Plik</source>
        <translation>&amp;Plik</translation>
    </message>
    <message>
        <source>Zapisz plik źródłowy *.c</source>
        <translation>Zapisz plik źródłowy *.c</translation>
    </message>
    <message>
        <source>Zapisz plik nagłówkowy *.h</source>
        <translation>Zapisz plik nagłówkowy *.h</translation>
    </message>
    <message>
        <source>Davud Ezev Azodovudo (ZOR)</source>
        <translation>Davud Ezev Azodovudo (ZOR)</translation>
    </message>
    <message>
        <source>Zakończ</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>&amp;Ustawienia</source>
        <translation>&amp;Ustawienia</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Pomo&amp;c</translation>
    </message>
    <message>
        <source>About</source>
        <translation>O programie</translation>
    </message>
    <message>
        <source>&amp;Język</source>
        <translation>&amp;Język</translation>
    </message>
    <message>
        <source>Jak w systemie</source>
        <translation>Jak w systemie</translation>
    </message>
    <message>
        <source>Nie można zapisać wyboru języka w ustawieniach.</source>
        <translation>Nie można zapisać wyboru języka w ustawieniach.</translation>
    </message>
    <message>
        <source>Język zmieni się przy następnym uruchomieniu programu.</source>
        <translation>Język zmieni się przy następnym uruchomieniu programu.</translation>
    </message>
    <message>
        <source>Język</source>
        <translation>Język</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Wejście</translation>
    </message>
    <message>
        <source>Tekst</source>
        <translation>Tekst</translation>
    </message>
    <message>
        <source>Grafika</source>
        <translation>Grafika</translation>
    </message>
    <message>
        <source>Konwersja RGB</source>
        <translation>Konwersja RGB</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Wyjście</translation>
    </message>
    <message>
        <source>plik źródłowy:</source>
        <translation>plik źródłowy:</translation>
    </message>
    <message>
        <source>clear all</source>
        <translation>wyczyść wszystko</translation>
    </message>
    <message>
        <source>Wyczyść wszystkie znaki</source>
        <translation>Wyczyść wszystkie znaki</translation>
    </message>
    <message>
        <source>plik nagłówkowy:</source>
        <translation>plik nagłówkowy:</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiuj</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Wklej</translation>
    </message>
</context>
</TS>

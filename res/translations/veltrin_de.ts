<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CQuenbyEdit</name>
    <message>
        <source>Clear All</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Set All</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <source>Set Pixel</source>
        <translation>Pixel setzen</translation>
    </message>
    <message>
        <source>Clear Pixel</source>
        <translation>Pixel löschen</translation>
    </message>
    <message>
        <source>Stroke</source>
        <translation>Strich</translation>
    </message>
</context>
<context>
    <name>CStatic</name>
    <message>
        <source>no picture</source>
        <translation>kein Bild</translation>
    </message>
    <message>
        <source>%1 x %2 pixels, %3 set</source>
        <translation>%1 x %2 Pixel, %3 gesetzt</translation>
    </message>
</context>
<context>
    <name>CVeltrinDlg</name>
    <message>
        <source>Windows Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*||</source>
        <translation>Windows-Bitmap (*.bmp)|*.bmp|Alle Dateien (*.*)|*.*||</translation>
    </message>
    <message>
        <source>&amp;Font Window...</source>
        <translation>Schrift&amp;fenster...</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>&amp;Verschieben</translation>
    </message>
    <message>
        <source>&amp;Close	Alt+F4</source>
        <translation>&amp;Schließen	Alt+F4</translation>
    </message>
    <message>
        <source>Left glyph</source>
        <translation>Linke Glyphe</translation>
    </message>
    <message>
        <source>Right glyph</source>
        <translation>Rechte Glyphe</translation>
    </message>
    <message>
        <source>Character data</source>
        <translation>Zeichendaten</translation>
    </message>
    <message>
        <source>No image to generate from!</source>
        <translation>Kein Bild, aus dem Daten erzeugt werden könnten!</translation>
    </message>
    <message>
        <source>The data box is empty: nothing was copied.</source>
        <translation>Das Datenfeld ist leer: Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>Copy to Clipboard Complete.</source>
        <translation>In die Zwischenablage kopiert.</translation>
    </message>
    <message>
        <source>Only the first two pictures were loaded: 1 file was left out.</source>
        <translation>Nur die ersten beiden Bilder wurden geladen: 1 Datei wurde ausgelassen.</translation>
    </message>
    <message>
        <source>Only the first two pictures were loaded: %1 files were left out.</source>
        <translation>Nur die ersten beiden Bilder wurden geladen: %1 Dateien wurden ausgelassen.</translation>
    </message>
    <message>
        <source>The window holds two glyphs, left and right. Left out:
%1</source>
        <translation>Das Fenster fasst zwei Glyphen, links und rechts. Ausgelassen:
%1</translation>
    </message>
    <message>
        <source>File not found or invalid format</source>
        <translation>Datei nicht gefunden oder ungültiges Format</translation>
    </message>
    <message>
        <source>picture too large to copy</source>
        <translation>Bild zu groß zum Kopieren</translation>
    </message>
    <message>
        <source>Image resized to 16x32 pixels</source>
        <translation>Bild auf 16x32 Pixel skaliert</translation>
    </message>
    <message>
        <source>No image to save!</source>
        <translation>Kein Bild zum Speichern!</translation>
    </message>
    <message>
        <source>Could not save the image.</source>
        <translation>Das Bild konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The image was saved, but the JPEG file could not be read back.</source>
        <translation>Das Bild wurde gespeichert, aber die JPEG-Datei ließ sich nicht wieder lesen.</translation>
    </message>
    <message>
        <source>The image was saved, but the JPEG file does not keep the glyph exactly.</source>
        <translation>Das Bild wurde gespeichert, aber die JPEG-Datei gibt die Glyphe nicht genau wieder.</translation>
    </message>
    <message>
        <source>the JPEG file reads back with 1 pixel changed; PNG or BMP keep the glyph exactly</source>
        <translation>die JPEG-Datei liest sich mit 1 geänderten Pixel zurück; PNG oder BMP geben die Glyphe genau wieder</translation>
    </message>
    <message>
        <source>the JPEG file reads back with %1 pixels changed; PNG or BMP keep the glyph exactly</source>
        <translation>die JPEG-Datei liest sich mit %1 geänderten Pixeln zurück; PNG oder BMP geben die Glyphe genau wieder</translation>
    </message>
    <message>
        <source>No image to edit!</source>
        <translation>Kein Bild zum Bearbeiten!</translation>
    </message>
</context>
<context>
    <name>DialogTemplate</name>
    <message>
        <source>About Veltrin</source>
        <translation>Über Veltrin</translation>
    </message>
    <message>
        <source>Veltrin Version 1.0</source>
        <translation>Veltrin Version 1.0</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 Veltrin authors</source>
        <translation>Copyright (C) 2026 die Veltrin-Autoren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>MIT License</source>
        <translation>MIT-Lizenz</translation>
    </message>
    <message>
        <source>Talvern Interleaved Character Generator</source>
        <translation>Talvern-Generator für verschränkte Zeichen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Load Left Image</source>
        <translation>Links laden</translation>
    </message>
    <message>
        <source>Colors:</source>
        <translation>Farben:</translation>
    </message>
    <message>
        <source>Load Right Image</source>
        <translation>Rechts laden</translation>
    </message>
    <message>
        <source>Generate Character Data</source>
        <translation>Zeichendaten erzeugen</translation>
    </message>
    <message>
        <source>Copy Data to Clipboard</source>
        <translation>Daten in Zwischenablage</translation>
    </message>
    <message>
        <source>Note:  White pixels are 0, all other colors are 1</source>
        <translation>Hinweis: Weiße Pixel sind 0, alle anderen Farben 1</translation>
    </message>
    <message>
        <source>Edit Left Image</source>
        <translation>Links bearbeiten</translation>
    </message>
    <message>
        <source>Edit Right Image</source>
        <translation>Rechts bearbeiten</translation>
    </message>
    <message>
        <source>Save Left Image</source>
        <translation>Links speichern</translation>
    </message>
    <message>
        <source>Save Right Image</source>
        <translation>Rechts speichern</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Character Editor</source>
        <translation>Zeicheneditor</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Set All</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <source>Use Left mouse button to set, right mouse button to clear pixels</source>
        <translation>Linke Maustaste setzt, rechte Maustaste löscht Pixel</translation>
    </message>
</context>
<context>
    <name>PixelGrid</name>
    <message>
        <source>Glyph pixels</source>
        <translation>Pixel der Glyphe</translation>
    </message>
    <message>
        <source>row %1, column %2, %3</source>
        <translation>Zeile %1, Spalte %2, %3</translation>
    </message>
    <message>
        <source>set</source>
        <translation>gesetzt</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>leer</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>%1 File</source>
        <translation>%1-Datei</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>&amp;About Veltrin...</source>
        <translation>&amp;Über Veltrin...</translation>
    </message>
</context>
</TS>

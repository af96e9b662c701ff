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
    <name>CharRange</name>
    <message>
        <source>&apos;%1&apos; is not a character code or a range such as 32-126</source>
        <translation>&apos;%1&apos; ist kein Zeichencode und kein Bereich wie 32-126</translation>
    </message>
    <message>
        <source>no characters given; write a list such as 32-126</source>
        <translation>keine Zeichen angegeben; schreiben Sie eine Liste wie 32-126</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a reversed range; write %2-%3</source>
        <translation>&apos;%1&apos; ist ein umgekehrter Bereich; schreiben Sie %2-%3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; after &apos;=&gt;&apos; is not a slot from 0 to 255</source>
        <translation>&apos;%1&apos; nach &apos;=&gt;&apos; ist kein Platz von 0 bis 255</translation>
    </message>
    <message>
        <source>%1 is past the last Unicode code point, 0x10FFFF</source>
        <translation>%1 liegt hinter dem letzten Unicode-Codepunkt, 0x10FFFF</translation>
    </message>
    <message>
        <source>&apos;%1&apos; puts %2 characters from slot %3 on, past slot 255</source>
        <translation>&apos;%1&apos; legt %2 Zeichen ab Platz %3 ab, über Platz 255 hinaus</translation>
    </message>
    <message>
        <source>%1 is past 255; the characters are 0 to 255 (put others into slots with &apos;=&gt;&apos;, as in 0x2500-0x251F=&gt;0)</source>
        <translation>%1 liegt hinter 255; die Zeichen sind 0 bis 255 (andere mit &apos;=&gt;&apos; in Plätze legen, wie in 0x2500-0x251F=&gt;0)</translation>
    </message>
</context>
<context>
    <name>CharacterCode</name>
    <message>
        <source>no character given</source>
        <translation>kein Zeichen angegeben</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no character code: write 65, 0x41, U+0041 or the character</source>
        <translation>&apos;%1&apos; ist kein Zeichencode: schreiben Sie 65, 0x41, U+0041 oder das Zeichen</translation>
    </message>
</context>
<context>
    <name>CharacterNames</name>
    <message>
        <source>a control character</source>
        <translation>ein Steuerzeichen</translation>
    </message>
    <message>
        <source>space</source>
        <translation>Leerzeichen</translation>
    </message>
    <message>
        <source>no-break space</source>
        <translation>geschütztes Leerzeichen</translation>
    </message>
    <message>
        <source>Character %1 (0x%2): %3, U+%4; block %5, %6</source>
        <translation>Zeichen %1 (0x%2): %3, U+%4; Block %5, %6</translation>
    </message>
    <message>
        <source>left (even)</source>
        <translation>links (gerade)</translation>
    </message>
    <message>
        <source>right (odd)</source>
        <translation>rechts (ungerade)</translation>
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
        <translation>Copyright (C) 2026 Veltrin-Autoren</translation>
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
        <translation>Hinweis: Weiß ist 0, jede andere Farbe 1</translation>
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
    <name>ExportDataDialog</name>
    <message>
        <source>Export Data</source>
        <translation>Daten exportieren</translation>
    </message>
    <message>
        <source>&amp;Template...</source>
        <translation>&amp;Vorlage...</translation>
    </message>
    <message>
        <source>Choose a template file to write the data with</source>
        <translation>Eine Vorlagendatei wählen, mit der die Daten geschrieben werden</translation>
    </message>
    <message>
        <source>&amp;Form:</source>
        <translation>&amp;Form:</translation>
    </message>
    <message>
        <source>The identifier the C, assembler and template forms give the data</source>
        <translation>Der Bezeichner, den die C-, Assembler- und Vorlagenformen den Daten geben</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Line ends:</source>
        <translation>&amp;Zeilenenden:</translation>
    </message>
    <message>
        <source>&amp;Preview:</source>
        <translation>Vorscha&amp;u:</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>Template: %1</source>
        <translation>Vorlage: %1</translation>
    </message>
    <message>
        <source>Choose Template</source>
        <translation>Vorlage wählen</translation>
    </message>
    <message>
        <source>Templates (*.txt)|*.txt|All Files (*.*)|*.*||</source>
        <translation>Vorlagen (*.txt)|*.txt|Alle Dateien (*.*)|*.*||</translation>
    </message>
    <message>
        <source>The template cannot be read.</source>
        <translation>Die Vorlage kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file is no template.</source>
        <translation>Die Datei ist keine Vorlage.</translation>
    </message>
    <message>
        <source>The name must be an identifier: letters, digits and &apos;_&apos;, not a digit first, and no keyword.</source>
        <translation>Der Name muss ein Bezeichner sein: Buchstaben, Ziffern und &apos;_&apos;, keine Ziffer zuerst und kein Schlüsselwort.</translation>
    </message>
    <message>
        <source>A binary file: %1 bytes, each long little-endian.</source>
        <translation>Eine Binärdatei: %1 Bytes, jedes Long als Little-Endian.</translation>
    </message>
    <message>
        <source>%1 blocks, %2 characters.</source>
        <translation>%1 Blöcke, %2 Zeichen.</translation>
    </message>
</context>
<context>
    <name>FontDocument</name>
    <message>
        <source>Swap Pair</source>
        <translation>Paar tauschen</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Zeichnen</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Radieren</translation>
    </message>
</context>
<context>
    <name>FontFile</name>
    <message>
        <source>a font file: use Import Font</source>
        <translation>eine Schriftdatei: verwenden Sie Schrift importieren</translation>
    </message>
    <message>
        <source>more than %1 MB of text</source>
        <translation>mehr als %1 MB Text</translation>
    </message>
    <message>
        <source>nothing to draw</source>
        <translation>nichts zu zeichnen</translation>
    </message>
</context>
<context>
    <name>FontGridView</name>
    <message>
        <source>Characters</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>space</source>
        <translation>Leerzeichen</translation>
    </message>
    <message>
        <source>block %1</source>
        <translation>Block %1</translation>
    </message>
    <message>
        <source>left</source>
        <translation>links</translation>
    </message>
    <message>
        <source>right</source>
        <translation>rechts</translation>
    </message>
    <message>
        <source>blank</source>
        <translation>leer</translation>
    </message>
</context>
<context>
    <name>FontImport</name>
    <message>
        <source>console font (PSF %1) of %2x%3 cells%4</source>
        <translation>Konsolenschrift (PSF %1) mit Zellen von %2x%3%4</translation>
    </message>
    <message>
        <source> with a Unicode table</source>
        <translation> und Unicode-Tabelle</translation>
    </message>
    <message>
        <source>unnamed</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source> (face %1 of %2)</source>
        <translation> (Schnitt %1 von %2)</translation>
    </message>
    <message>
        <source>, outline font</source>
        <translation>, Vektorschrift</translation>
    </message>
    <message>
        <source>, bitmap font of %1x%2 cells</source>
        <translation>, Bitmap-Schrift mit Zellen von %1x%2</translation>
    </message>
    <message>
        <source>, bitmap font</source>
        <translation>, Bitmap-Schrift</translation>
    </message>
    <message>
        <source>cannot be unpacked</source>
        <translation>kann nicht entpackt werden</translation>
    </message>
    <message>
        <source>damaged or cut-off gzip data</source>
        <translation>beschädigte oder abgeschnittene gzip-Daten</translation>
    </message>
    <message>
        <source>empty, not a font</source>
        <translation>leer, keine Schrift</translation>
    </message>
    <message>
        <source>damaged font: its bitmaps cannot be selected</source>
        <translation>beschädigte Schrift: ihre Bitmaps lassen sich nicht wählen</translation>
    </message>
    <message>
        <source>the font library cannot be set up</source>
        <translation>die Schriftbibliothek lässt sich nicht einrichten</translation>
    </message>
    <message>
        <source>has no face %1; its faces are 0 to %2</source>
        <translation>hat keinen Schnitt %1; ihre Schnitte sind 0 bis %2</translation>
    </message>
    <message>
        <source>damaged font</source>
        <translation>beschädigte Schrift</translation>
    </message>
    <message>
        <source>not a font of a supported type</source>
        <translation>keine Schrift eines unterstützten Typs</translation>
    </message>
    <message>
        <source>damaged font: neither outlines nor bitmaps</source>
        <translation>beschädigte Schrift: weder Umrisse noch Bitmaps</translation>
    </message>
    <message>
        <source>no font</source>
        <translation>keine Schrift</translation>
    </message>
    <message>
        <source>damaged font: %1 of the %2 glyphs it has for the characters cannot be read</source>
        <translation>beschädigte Schrift: %1 ihrer %2 Glyphen für die Zeichen lassen sich nicht lesen</translation>
    </message>
    <message>
        <source>the characters have no ink; ascender and descender fill 32 rows</source>
        <translation>die Zeichen haben kein Schriftbild; Ober- und Unterlänge füllen 32 Zeilen</translation>
    </message>
    <message>
        <source>no size fits the characters&apos; ink in 16x32; ascender and descender fill 32 rows</source>
        <translation>bei keiner Größe passt das Schriftbild der Zeichen in 16x32; Ober- und Unterlänge füllen 32 Zeilen</translation>
    </message>
    <message>
        <source>the largest tried at which the characters&apos; ink fits 16x32</source>
        <translation>die größte versuchte, bei der das Schriftbild der Zeichen in 16x32 passt</translation>
    </message>
    <message>
        <source>at %1 px the advance is %2 columns</source>
        <translation>bei %1 px ist der Vorschub %2 Spalten</translation>
    </message>
    <message>
        <source>at %1 px character %2 is wider than 16 columns</source>
        <translation>bei %1 px ist Zeichen %2 breiter als 16 Spalten</translation>
    </message>
    <message>
        <source>at %1 px the characters&apos; ink is taller than 32 rows</source>
        <translation>bei %1 px ist das Schriftbild der Zeichen höher als 32 Zeilen</translation>
    </message>
    <message>
        <source>the largest at which the characters&apos; ink fits 16x32; </source>
        <translation>die größte, bei der das Schriftbild der Zeichen in 16x32 passt; </translation>
    </message>
    <message>
        <source>damaged font: its ascender and descender (%1 and %2 units of %3 per em) would need %4 pixels per em to fill 32 rows</source>
        <translation>beschädigte Schrift: ihre Ober- und Unterlänge (%1 und %2 Einheiten von %3 pro Geviert) bräuchten %4 Pixel pro Geviert, um 32 Zeilen zu füllen</translation>
    </message>
    <message>
        <source>as given</source>
        <translation>wie angegeben</translation>
    </message>
    <message>
        <source>ascender and descender fill 32 rows</source>
        <translation>Ober- und Unterlänge füllen 32 Zeilen</translation>
    </message>
    <message>
        <source>cannot be rendered at %1 pixels</source>
        <translation>lässt sich nicht mit %1 Pixeln zeichnen</translation>
    </message>
</context>
<context>
    <name>FontImportSummary</name>
    <message>
        <source> at %1 px</source>
        <translation> mit %1 px</translation>
    </message>
    <message>
        <source> (%1 px across)</source>
        <translation> (%1 px breit)</translation>
    </message>
    <message>
        <source>, baseline row %1</source>
        <translation>, Grundlinie in Zeile %1</translation>
    </message>
    <message>
        <source> (size: %1)</source>
        <translation> (Größe: %1)</translation>
    </message>
    <message>
        <source>, converted from %1 to Unicode</source>
        <translation>, von %1 nach Unicode umgewandelt</translation>
    </message>
    <message>
        <source>, read by its own character codes (it has no Unicode map)</source>
        <translation>, nach ihren eigenen Zeichencodes gelesen (sie hat keine Unicode-Zuordnung)</translation>
    </message>
    <message>
        <source>, %1 that could not be read (%2)</source>
        <translation>, %1 nicht lesbar (%2)</translation>
    </message>
    <message>
        <source>: %1 characters in %2 %3: %4 from the font, %5 blank (%6 not in the font%7, %8 outside --chars), %9 clipped to 16x32%10</source>
        <translation>: %1 Zeichen in %2 %3: %4 aus der Schrift, %5 leer (%6 nicht in der Schrift%7, %8 außerhalb der gewählten Zeichen), %9 auf 16x32 beschnitten%10</translation>
    </message>
    <message>
        <source>block</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>blocks</source>
        <translation>Blöcken</translation>
    </message>
</context>
<context>
    <name>FontSheet</name>
    <message>
        <source>no picture</source>
        <translation>kein Bild</translation>
    </message>
    <message>
        <source>%1x%2 pixels is not a whole number of %3x%4 cells</source>
        <translation>%1x%2 Pixel sind keine ganze Zahl von Zellen zu %3x%4</translation>
    </message>
    <message>
        <source>%1 cells make %2 blocks, more than a data text holds (%3 blocks, %4 MB)</source>
        <translation>%1 Zellen ergeben %2 Blöcke, mehr als ein Datentext fasst (%3 Blöcke, %4 MB)</translation>
    </message>
</context>
<context>
    <name>FontWindow</name>
    <message>
        <source>Sample &amp;text:</source>
        <translation>Beispiel&amp;text:</translation>
    </message>
    <message>
        <source>Compare With</source>
        <translation>Vergleichen mit</translation>
    </message>
    <message>
        <source>Data Text (*.txt)|*.txt|All Files (*.*)|*.*||</source>
        <translation>Datentext (*.txt)|*.txt|Alle Dateien (*.*)|*.*||</translation>
    </message>
    <message>
        <source>File not found or invalid format</source>
        <translation>Datei nicht gefunden oder ungültiges Format</translation>
    </message>
    <message>
        <source>; the same as %1</source>
        <translation>; gleich wie in %1</translation>
    </message>
    <message>
        <source>; 1 character differs from %1</source>
        <translation>; 1 Zeichen weicht von %1 ab</translation>
    </message>
    <message>
        <source>; %1 characters differ from %2</source>
        <translation>; %1 Zeichen weichen von %2 ab</translation>
    </message>
    <message>
        <source> (it has %1 characters, this font %2)</source>
        <translation> (sie hat %1 Zeichen, diese Schrift %2)</translation>
    </message>
    <message>
        <source>%1 was removed since this window opened or saved it.</source>
        <translation>%1 wurde entfernt, seit dieses Fenster die Datei geöffnet oder gespeichert hat.</translation>
    </message>
    <message>
        <source>%1 was changed by another window or program since this window opened or saved it.</source>
        <translation>%1 wurde von einem anderen Fenster oder Programm geändert, seit dieses Fenster die Datei geöffnet oder gespeichert hat.</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Überschreiben</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1: Overwrite replaces what is there with this window&apos;s font; Save As keeps both.</source>
        <translation>%1: Überschreiben ersetzt, was dort steht, durch die Schrift dieses Fensters; Speichern unter behält beides.</translation>
    </message>
    <message>
        <source>%1 was changed by another window or program. Reload it?</source>
        <translation>%1 wurde von einem anderen Fenster oder Programm geändert. Neu laden?</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Neu laden</translation>
    </message>
    <message>
        <source>&amp;Keep This Version</source>
        <translation>&amp;Diese Fassung behalten</translation>
    </message>
    <message>
        <source>%1: this window has no unsaved changes; Reload shows the file as it is now.</source>
        <translation>%1: Dieses Fenster hat keine ungespeicherten Änderungen; Neu laden zeigt die Datei, wie sie jetzt ist.</translation>
    </message>
    <message>
        <source>picture too large to copy</source>
        <translation>Bild zu groß zum Kopieren</translation>
    </message>
    <message>
        <source>Drop Picture</source>
        <translation>Bild ablegen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>%1 of %2 characters were pasted: the font ends at character %3.</source>
        <translation>%1 von %2 Zeichen wurden eingefügt: Die Schrift endet bei Zeichen %3.</translation>
    </message>
    <message>
        <source>The clipboard&apos;s picture cannot be pasted.</source>
        <translation>Das Bild der Zwischenablage kann nicht eingefügt werden.</translation>
    </message>
    <message>
        <source>The clipboard holds no glyphs or picture: nothing was pasted.</source>
        <translation>Die Zwischenablage enthält keine Glyphen und kein Bild: Es wurde nichts eingefügt.</translation>
    </message>
    <message>
        <source>The clipboard holds no data text: nothing was pasted.</source>
        <translation>Die Zwischenablage enthält keinen Datentext: Es wurde nichts eingefügt.</translation>
    </message>
    <message>
        <source>the clipboard is empty</source>
        <translation>die Zwischenablage ist leer</translation>
    </message>
    <message>
        <source>clipboard: %1</source>
        <translation>Zwischenablage: %1</translation>
    </message>
    <message>
        <source>Paste Data Text</source>
        <translation>Datentext einfügen</translation>
    </message>
    <message>
        <source>%1 blocks were pasted from block %2 on; %3 of them went past the font&apos;s end, which now has %4 blocks (%5 characters) instead of %6.</source>
        <translation>%1 Blöcke wurden ab Block %2 eingefügt; %3 davon gingen über das Ende der Schrift hinaus, die jetzt %4 Blöcke (%5 Zeichen) statt %6 hat.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>No such character.</source>
        <translation>Dieses Zeichen gibt es nicht.</translation>
    </message>
    <message>
        <source>character %1 is past the font&apos;s end (character %2)</source>
        <translation>Zeichen %1 liegt hinter dem Ende der Schrift (Zeichen %2)</translation>
    </message>
    <message>
        <source>Save Data As</source>
        <translation>Daten speichern unter</translation>
    </message>
    <message>
        <source>Data (*.%1)|*.%1|All Files (*.*)|*.*||</source>
        <translation>Daten (*.%1)|*.%1|Alle Dateien (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Could not export the data.</source>
        <translation>Die Daten konnten nicht exportiert werden.</translation>
    </message>
    <message>
        <source>Data Text and Font Sheets (%1)|%1|All Files (*.*)|*.*||</source>
        <translation>Datentext und Zeichentafeln (%1)|%1|Alle Dateien (*.*)|*.*||</translation>
    </message>
    <message>
        <source>PNG (*.png)|*.png|Windows Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*||</source>
        <translation>PNG (*.png)|*.png|Windows-Bitmap (*.bmp)|*.bmp|Alle Dateien (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Save the changes to %1?</source>
        <translation>Die Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>Your changes are lost if you don&apos;t save them.</source>
        <translation>Ihre Änderungen gehen verloren, wenn Sie sie nicht speichern.</translation>
    </message>
    <message>
        <source>Import Font</source>
        <translation>Schrift importieren</translation>
    </message>
    <message>
        <source>Could not save the data text.</source>
        <translation>Der Datentext konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Export Sheet</source>
        <translation>Zeichentafel exportieren</translation>
    </message>
    <message>
        <source>Could not save the image.</source>
        <translation>Das Bild konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Edit Character</source>
        <translation>Zeichen bearbeiten</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Import Font...</source>
        <translation>Schrift &amp;importieren...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Export Sheet...</source>
        <translation>Zeichen&amp;tafel exportieren...</translation>
    </message>
    <message>
        <source>E&amp;xport Data...</source>
        <translation>&amp;Daten exportieren...</translation>
    </message>
    <message>
        <source>Compare &amp;With...</source>
        <translation>&amp;Vergleichen mit...</translation>
    </message>
    <message>
        <source>Next Di&amp;fference</source>
        <translation>Nächster Unt&amp;erschied</translation>
    </message>
    <message>
        <source>Pre&amp;vious Difference</source>
        <translation>V&amp;origer Unterschied</translation>
    </message>
    <message>
        <source>Stop Co&amp;mparing</source>
        <translation>Vergleich &amp;beenden</translation>
    </message>
    <message>
        <source>Copy All &amp;Data Text</source>
        <translation>Ganzen Datentext &amp;kopieren</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Paste &amp;Data Text</source>
        <translation>&amp;Datentext einfügen</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alles a&amp;uswählen</translation>
    </message>
    <message>
        <source>&amp;Go To...</source>
        <translation>&amp;Gehe zu...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Vergrößern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>Zoom to &amp;Fit</source>
        <translation>&amp;Einpassen</translation>
    </message>
    <message>
        <source>&amp;Larger Glyph</source>
        <translation>&amp;Größere Glyphe</translation>
    </message>
    <message>
        <source>&amp;Smaller Glyph</source>
        <translation>K&amp;leinere Glyphe</translation>
    </message>
    <message>
        <source>Cell La&amp;bels</source>
        <translation>&amp;Zellenbeschriftung</translation>
    </message>
    <message>
        <source>&amp;None</source>
        <translation>&amp;Keine</translation>
    </message>
    <message>
        <source>&amp;Code (Hex)</source>
        <translation>&amp;Code (hex)</translation>
    </message>
    <message>
        <source>C&amp;haracter</source>
        <translation>&amp;Zeichen</translation>
    </message>
    <message>
        <source>G&amp;uides</source>
        <translation>&amp;Hilfslinien</translation>
    </message>
    <message>
        <source>Guide &amp;Rows...</source>
        <translation>&amp;Position der Hilfslinien...</translation>
    </message>
    <message>
        <source>&amp;Glyph</source>
        <translation>&amp;Glyphe</translation>
    </message>
    <message>
        <source>&amp;Edit Character...	Enter</source>
        <translation>Zeichen &amp;bearbeiten...	Enter</translation>
    </message>
    <message>
        <source>&amp;Invert</source>
        <translation>&amp;Invertieren</translation>
    </message>
    <message>
        <source>Flip &amp;Horizontally</source>
        <translation>&amp;Waagrecht spiegeln</translation>
    </message>
    <message>
        <source>Flip &amp;Vertically</source>
        <translation>&amp;Senkrecht spiegeln</translation>
    </message>
    <message>
        <source>Shift &amp;Up</source>
        <translation>Nach &amp;oben schieben</translation>
    </message>
    <message>
        <source>Shift &amp;Down</source>
        <translation>Nach &amp;unten schieben</translation>
    </message>
    <message>
        <source>Shift &amp;Left</source>
        <translation>Nach &amp;links schieben</translation>
    </message>
    <message>
        <source>Shift &amp;Right</source>
        <translation>Nach &amp;rechts schieben</translation>
    </message>
    <message>
        <source>Em&amp;bolden</source>
        <translation>&amp;Fetter</translation>
    </message>
    <message>
        <source>&amp;Thin</source>
        <translation>&amp;Dünner</translation>
    </message>
    <message>
        <source>R&amp;otate 180 Degrees</source>
        <translation>Um 180 &amp;Grad drehen</translation>
    </message>
    <message>
        <source>S&amp;wap Pair</source>
        <translation>Paar &amp;tauschen</translation>
    </message>
    <message>
        <source>&amp;Pair</source>
        <translation>&amp;Paar</translation>
    </message>
    <message>
        <source>&amp;Send Pair to Main Window</source>
        <translation>Paar an Hauptfenster &amp;senden</translation>
    </message>
    <message>
        <source>&amp;Take Pair from Main Window</source>
        <translation>Paar aus Hauptfenster &amp;holen</translation>
    </message>
    <message>
        <source>The main window has no pair to take.</source>
        <translation>Das Hauptfenster hat kein Paar, das sich holen ließe.</translation>
    </message>
    <message>
        <source>Take Pair</source>
        <translation>Paar holen</translation>
    </message>
    <message>
        <source>No recovery copy: %1: %2</source>
        <translation>Keine Wiederherstellungskopie: %1: %2</translation>
    </message>
    <message>
        <source>A recovery copy could not be read; it is kept.</source>
        <translation>Eine Wiederherstellungskopie konnte nicht gelesen werden; sie wird behalten.</translation>
    </message>
    <message>
        <source>an untitled font</source>
        <translation>eine unbenannte Schrift</translation>
    </message>
    <message>
        <source>A font window ended without saving its changes to %1. Restore them?</source>
        <translation>Ein Schriftfenster wurde beendet, ohne seine Änderungen an %1 zu speichern. Wiederherstellen?</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>&amp;Später</translation>
    </message>
    <message>
        <source>Changed %1, %2 characters. Restore opens them in a font window; Discard deletes the copy; Later keeps it for the next start.</source>
        <translation>Geändert: %1, %2 Zeichen. Wiederherstellen öffnet sie in einem Schriftfenster; Verwerfen löscht die Kopie; Später behält sie für den nächsten Start.</translation>
    </message>
    <message>
        <source>%1[*] - Veltrin Font</source>
        <translation>%1[*] - Veltrin-Schrift</translation>
    </message>
    <message>
        <source>; selected %1 to %2</source>
        <translation>; ausgewählt %1 bis %2</translation>
    </message>
    <message>
        <source>; left blank by the import</source>
        <translation>; beim Import leer geblieben</translation>
    </message>
    <message>
        <source>; clipped by the import</source>
        <translation>; beim Import beschnitten</translation>
    </message>
    <message>
        <source>too long to draw</source>
        <translation>zu lang zum Zeichnen</translation>
    </message>
</context>
<context>
    <name>GlyphCanvas</name>
    <message>
        <source>Glyph</source>
        <translation>Glyphe</translation>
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
    <name>GlyphGuides</name>
    <message>
        <source>Baseline</source>
        <translation>Grundlinie</translation>
    </message>
    <message>
        <source>x-height</source>
        <translation>x-Höhe</translation>
    </message>
    <message>
        <source>Cap-height</source>
        <translation>Versalhöhe</translation>
    </message>
    <message>
        <source>Descender</source>
        <translation>Unterlänge</translation>
    </message>
    <message>
        <source>B</source>
        <comment>the baseline&apos;s letter</comment>
        <translation>G</translation>
    </message>
    <message>
        <source>x</source>
        <comment>the x-height&apos;s letter</comment>
        <translation>x</translation>
    </message>
    <message>
        <source>H</source>
        <comment>the cap-height&apos;s letter</comment>
        <translation>H</translation>
    </message>
    <message>
        <source>D</source>
        <comment>the descender&apos;s letter</comment>
        <translation>U</translation>
    </message>
</context>
<context>
    <name>GlyphTools</name>
    <message>
        <source>Invert</source>
        <translation>Invertieren</translation>
    </message>
    <message>
        <source>Flip Horizontally</source>
        <translation>Waagrecht spiegeln</translation>
    </message>
    <message>
        <source>Flip Vertically</source>
        <translation>Senkrecht spiegeln</translation>
    </message>
    <message>
        <source>Shift Up</source>
        <translation>Nach oben schieben</translation>
    </message>
    <message>
        <source>Shift Down</source>
        <translation>Nach unten schieben</translation>
    </message>
    <message>
        <source>Shift Left</source>
        <translation>Nach links schieben</translation>
    </message>
    <message>
        <source>Shift Right</source>
        <translation>Nach rechts schieben</translation>
    </message>
    <message>
        <source>Embolden</source>
        <translation>Fetter</translation>
    </message>
    <message>
        <source>Thin</source>
        <translation>Dünner</translation>
    </message>
    <message>
        <source>Rotate 180 Degrees</source>
        <translation>Um 180 Grad drehen</translation>
    </message>
</context>
<context>
    <name>GoToDialog</name>
    <message>
        <source>Go To</source>
        <translation>Gehe zu</translation>
    </message>
    <message>
        <source>65, 0x41, U+0041 or A</source>
        <translation>65, 0x41, U+0041 oder A</translation>
    </message>
    <message>
        <source>&amp;Character:</source>
        <translation>&amp;Zeichen:</translation>
    </message>
    <message>
        <source>A code in decimal, 0x hex or U+ hex, or the character itself</source>
        <translation>Ein Code dezimal, 0x-hexadezimal oder U+-hexadezimal, oder das Zeichen selbst</translation>
    </message>
    <message>
        <source>Type a code or a character.</source>
        <translation>Geben Sie einen Code oder ein Zeichen ein.</translation>
    </message>
    <message>
        <source>Character %1 is past the font&apos;s end (character %2).</source>
        <translation>Zeichen %1 liegt hinter dem Ende der Schrift (Zeichen %2).</translation>
    </message>
</context>
<context>
    <name>GuidesDialog</name>
    <message>
        <source>Guide Rows</source>
        <translation>Position der Hilfslinien</translation>
    </message>
    <message>
        <source>Rows count from 0 at the top to 31 at the bottom.</source>
        <translation>Die Zeilen zählen von 0 oben bis 31 unten.</translation>
    </message>
    <message>
        <source>&amp;Baseline (the row glyphs stand on):</source>
        <translation>&amp;Grundlinie (die Zeile, auf der Glyphen stehen):</translation>
    </message>
    <message>
        <source>&amp;x-height (the top row of a small x):</source>
        <translation>&amp;x-Höhe (die oberste Zeile eines kleinen x):</translation>
    </message>
    <message>
        <source>&amp;Cap-height (the top row of a capital):</source>
        <translation>&amp;Versalhöhe (die oberste Zeile eines Großbuchstabens):</translation>
    </message>
    <message>
        <source>&amp;Descender (the lowest row of descenders):</source>
        <translation>&amp;Unterlänge (die unterste Zeile der Unterlängen):</translation>
    </message>
</context>
<context>
    <name>ImportFontDialog</name>
    <message>
        <source>Fonts (*.ttf;*.otf;*.ttc;*.otc;*.pfb;*.pfa;*.bdf;*.pcf;*.psf;*.psfu;*.gz)|*.ttf;*.otf;*.ttc;*.otc;*.pfb;*.pfa;*.bdf;*.pcf;*.psf;*.psfu;*.gz|All Files (*.*)|*.*||</source>
        <translation>Schriften (*.ttf;*.otf;*.ttc;*.otc;*.pfb;*.pfa;*.bdf;*.pcf;*.psf;*.psfu;*.gz)|*.ttf;*.otf;*.ttc;*.otc;*.pfb;*.pfa;*.bdf;*.pcf;*.psf;*.psfu;*.gz|Alle Dateien (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Import Font</source>
        <translation>Schrift importieren</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>&amp;File:</source>
        <translation>&amp;Datei:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>Du&amp;rchsuchen...</translation>
    </message>
    <message>
        <source>Installed fa&amp;mily:</source>
        <translation>Installierte &amp;Familie:</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Codes and ranges such as 32-126,160-255; 0x2500-0x251F=&gt;0 puts other characters into the slots from 0 on</source>
        <translation>Codes und Bereiche wie 32-126,160-255; 0x2500-0x251F=&gt;0 legt andere Zeichen in die Plätze ab 0</translation>
    </message>
    <message>
        <source>&amp;Characters:</source>
        <translation>&amp;Zeichen:</translation>
    </message>
    <message>
        <source>Fac&amp;e:</source>
        <translation>Sch&amp;nitt:</translation>
    </message>
    <message>
        <source>Cell (the ink fits 16x32)</source>
        <translation>Zelle (das Schriftbild passt in 16x32)</translation>
    </message>
    <message>
        <source>Height (ascender and descender fill 32 rows)</source>
        <translation>Höhe (Ober- und Unterlänge füllen 32 Zeilen)</translation>
    </message>
    <message>
        <source>Fi&amp;t:</source>
        <translation>&amp;Einpassung:</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>&amp;Size (pixels per em):</source>
        <translation>&amp;Größe (Pixel pro Geviert):</translation>
    </message>
    <message>
        <source>As the size</source>
        <translation>Wie die Größe</translation>
    </message>
    <message>
        <source>&amp;Width (pixels per em):</source>
        <translation>&amp;Breite (Pixel pro Geviert):</translation>
    </message>
    <message>
        <source>Base&amp;line row:</source>
        <translation>Zeile der Grund&amp;linie:</translation>
    </message>
    <message>
        <source>None (monochrome)</source>
        <translation>Keine (einfarbig)</translation>
    </message>
    <message>
        <source>Th&amp;reshold:</source>
        <translation>&amp;Schwelle:</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Voll</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Leicht</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keines</translation>
    </message>
    <message>
        <source>&amp;Hinting:</source>
        <translation>&amp;Hinting:</translation>
    </message>
    <message>
        <source>Bol&amp;d:</source>
        <translation>Fe&amp;tter:</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Oben links</translation>
    </message>
    <message>
        <source>&amp;Alignment:</source>
        <translation>&amp;Ausrichtung:</translation>
    </message>
    <message>
        <source>Offset right</source>
        <translation>Versatz nach rechts</translation>
    </message>
    <message>
        <source>Offset down</source>
        <translation>Versatz nach unten</translation>
    </message>
    <message>
        <source>&amp;Offset (right, down):</source>
        <translation>&amp;Versatz (rechts, unten):</translation>
    </message>
    <message>
        <source>No font chosen.</source>
        <translation>Keine Schrift gewählt.</translation>
    </message>
    <message>
        <source>the range is empty</source>
        <translation>der Bereich ist leer</translation>
    </message>
    <message>
        <source>Choose a font file or an installed family.</source>
        <translation>Wählen Sie eine Schriftdatei oder eine installierte Familie.</translation>
    </message>
    <message>
        <source>Characters: %1</source>
        <translation>Zeichen: %1</translation>
    </message>
    <message>
        <source>File not found or invalid format</source>
        <translation>Datei nicht gefunden oder ungültiges Format</translation>
    </message>
</context>
<context>
    <name>PictureCodecs</name>
    <message>
        <source>Pictures (%1)|%1|</source>
        <translation>Bilder (%1)|%1|</translation>
    </message>
    <message>
        <source>All Pictures (%1)|%1|</source>
        <translation>Alle Bilder (%1)|%1|</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*||</source>
        <translation>Alle Dateien (*.*)|*.*||</translation>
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
    <name>PsfFont</name>
    <message>
        <source>damaged console font: the header is cut off</source>
        <translation>beschädigte Konsolenschrift: der Kopf ist abgeschnitten</translation>
    </message>
    <message>
        <source>damaged console font: glyphs of %1x%2 pixels</source>
        <translation>beschädigte Konsolenschrift: Glyphen von %1x%2 Pixeln</translation>
    </message>
    <message>
        <source>damaged console font: %1 glyphs</source>
        <translation>beschädigte Konsolenschrift: %1 Glyphen</translation>
    </message>
    <message>
        <source>damaged console font: %1 bytes a glyph for %2x%3 pixels</source>
        <translation>beschädigte Konsolenschrift: %1 Bytes je Glyphe für %2x%3 Pixel</translation>
    </message>
    <message>
        <source>damaged console font: a header of %1 bytes</source>
        <translation>beschädigte Konsolenschrift: ein Kopf von %1 Bytes</translation>
    </message>
    <message>
        <source>damaged console font: the glyphs are cut off</source>
        <translation>beschädigte Konsolenschrift: die Glyphen sind abgeschnitten</translation>
    </message>
    <message>
        <source>damaged console font: glyphs of 0 rows</source>
        <translation>beschädigte Konsolenschrift: Glyphen mit 0 Zeilen</translation>
    </message>
    <message>
        <source>not a console font</source>
        <translation>keine Konsolenschrift</translation>
    </message>
    <message>
        <source>damaged console font: the Unicode table is cut off</source>
        <translation>beschädigte Konsolenschrift: die Unicode-Tabelle ist abgeschnitten</translation>
    </message>
    <message>
        <source>damaged console font: bad UTF-8 in the Unicode table at byte %1</source>
        <translation>beschädigte Konsolenschrift: ungültiges UTF-8 in der Unicode-Tabelle bei Byte %1</translation>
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
<context>
    <name>TextPreview</name>
    <message>
        <source>&apos;%1&apos; (U+%2) is not one of the characters 0 to 255</source>
        <translation>&apos;%1&apos; (U+%2) ist keines der Zeichen 0 bis 255</translation>
    </message>
    <message>
        <source>character %1 is before the first one the data holds (%2)</source>
        <translation>Zeichen %1 liegt vor dem ersten, das die Daten enthalten (%2)</translation>
    </message>
    <message>
        <source>character %1 is past the last one the data holds (%2)</source>
        <translation>Zeichen %1 liegt hinter dem letzten, das die Daten enthalten (%2)</translation>
    </message>
</context>
</TS>

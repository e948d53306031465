<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
    <context>
        <name>Main</name>
        <message>
            <source>Waiting for the system keychain…</source>
            <translation>En attente du trousseau du système…</translation>
        </message>
    </context>
    <context>
        <name>SplashScreen</name>
        <message>
            <source>Refill Accounting</source>
            <translation>Comptabilité des rechargements</translation>
        </message>
    </context>
    <context>
        <name>UnknownRoutePage</name>
        <message>
            <source>Page not found</source>
            <translation>Page introuvable</translation>
        </message>
        <message>
            <source>No page is named %1.</source>
            <translation>Aucune page ne s'appelle %1.</translation>
        </message>
    </context>
</TS>

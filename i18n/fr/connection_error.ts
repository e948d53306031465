<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
    <context>
        <name>ConnectionErrorWidget</name>
        <message>
            <source>No network connection</source>
            <translation>Pas de connexion réseau</translation>
        </message>
        <message>
            <source>Server unavailable</source>
            <translation>Serveur indisponible</translation>
        </message>
        <message>
            <source>Check your internet connection and try again.</source>
            <translation>Vérifiez votre connexion internet et réessayez.</translation>
        </message>
        <message>
            <source>We're sorry, the server is temporarily unavailable. It will be back online very soon.</source>
            <translation>Nous sommes désolés, le serveur est temporairement indisponible. Il sera de nouveau accessible très bientôt.</translation>
        </message>
        <message>
            <source>Retry</source>
            <translation>Réessayer</translation>
        </message>
    </context>
</TS>

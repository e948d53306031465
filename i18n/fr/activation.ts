<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>PairingScreen</name>
    <message>
        <source>Device Activation</source>
        <translation>Activation appareil</translation>
    </message>
    <message>
        <source>Starting activation...</source>
        <translation>Activation en cours...</translation>
    </message>
    <message>
        <source>Retrieving credentials...</source>
        <translation>Récupération des identifiants...</translation>
    </message>
    <message>
        <source>Give this code to your administrator to activate this device.</source>
        <translation>Communiquez ce code à votre administrateur pour activer cet appareil.</translation>
    </message>
    <message>
        <source>Activation successful!</source>
        <translation>Activation réussie !</translation>
    </message>
    <message>
        <source>The credentials could not be saved on this computer: %1</source>
        <translation>Les identifiants n&apos;ont pas pu être enregistrés sur cet ordinateur : %1</translation>
    </message>
    <message>
        <source>Activation rejected by administrator.</source>
        <translation>Activation refusée par l&apos;administrateur.</translation>
    </message>
    <message>
        <source>Activation code expired.</source>
        <translation>Code d&apos;activation expiré.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Activation code: %1</source>
        <translation>Code d&apos;activation : %1</translation>
    </message>
    <message>
        <source>Time left: %1</source>
        <translation>Temps restant : %1</translation>
    </message>
</context>
</TS>

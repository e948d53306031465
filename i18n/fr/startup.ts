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
    <context>
        <name>CommandLine</name>
        <message>
            <source>Unexpected argument "%1"</source>
            <translation>Argument inattendu « %1 »</translation>
        </message>
        <message>
            <source>Starting activation...</source>
            <translation>Activation en cours...</translation>
        </message>
        <message>
            <source>Approved. Retrieving credentials...</source>
            <translation>Approuvé. Récupération des identifiants...</translation>
        </message>
        <message>
            <source>Give this code to your administrator to activate this computer:</source>
            <translation>Communiquez ce code à votre administrateur pour activer cet ordinateur :</translation>
        </message>
        <message>
            <source>The code expires at %1. Waiting for the approval...</source>
            <translation>Le code expire à %1. En attente de l'approbation...</translation>
        </message>
        <message>
            <source>Waiting for the approval... the code expires in %1</source>
            <translation>En attente de l'approbation... le code expire dans %1</translation>
        </message>
        <message>
            <source>The keychain cannot be reached, so the key could not be kept: run `pellmore activate --print-key` and keep the key yourself</source>
            <translation>Le trousseau est injoignable, la clé ne pourrait pas y être conservée : lancez `pellmore activate --print-key` et conservez la clé vous-même</translation>
        </message>
        <message>
            <source>Activation rejected by administrator.</source>
            <translation>Activation refusée par l'administrateur.</translation>
        </message>
        <message>
            <source>Activation code expired: run `pellmore activate` again.</source>
            <translation>Code d'activation expiré : relancez `pellmore activate`.</translation>
        </message>
        <message>
            <source>The activation failed at the pairing server %1</source>
            <translation>L'activation a échoué auprès du serveur d'appairage %1</translation>
        </message>
        <message>
            <source>Cannot reach the pairing server at %1</source>
            <translation>Impossible de joindre le serveur d'appairage à l'adresse %1</translation>
        </message>
        <message>
            <source>Activated for %1. The key above is kept nowhere else: store it where only the account that exports can read it.</source>
            <translation>Activé pour %1. La clé ci-dessus n'est conservée nulle part ailleurs : rangez-la là où seul le compte qui exporte peut la lire.</translation>
        </message>
        <message>
            <source>The key could not be kept in the keychain: run `pellmore activate --print-key` and keep the key yourself</source>
            <translation>La clé n'a pas pu être conservée dans le trousseau : lancez `pellmore activate --print-key` et conservez la clé vous-même</translation>
        </message>
        <message>
            <source>Activated for %1: the key is kept in the keychain.</source>
            <translation>Activé pour %1 : la clé est conservée dans le trousseau.</translation>
        </message>
        <message>
            <source>No data for %1</source>
            <translation>Pas de données pour %1</translation>
        </message>
        <message>
            <source>The back office refused this computer's key: run `pellmore activate` again, or check PELLMORE_API_KEY</source>
            <translation>Le back-office a refusé la clé de cet ordinateur : relancez `pellmore activate`, ou vérifiez PELLMORE_API_KEY</translation>
        </message>
        <message>
            <source>No network: the back office at %1 cannot be reached</source>
            <translation>Pas de réseau : le back-office à l'adresse %1 est injoignable</translation>
        </message>
        <message>
            <source>Cannot reach the back office at %1</source>
            <translation>Impossible de joindre le back-office à l'adresse %1</translation>
        </message>
        <message>
            <source>The back office at %1 answered with an error (%2)</source>
            <translation>Le back-office à l'adresse %1 a répondu par une erreur (%2)</translation>
        </message>
        <message>
            <source>The back office's answer for %1 could not be read</source>
            <translation>La réponse du back-office pour %1 n'a pas pu être lue</translation>
        </message>
        <message>
            <source>The export of %1 failed</source>
            <translation>L'export de %1 a échoué</translation>
        </message>
        <message>
            <source>Cannot write %1: %2</source>
            <translation>Impossible d'écrire %1 : %2</translation>
        </message>
        <message>
            <source>This computer is not activated: run `pellmore activate`, or set PELLMORE_API_KEY</source>
            <translation>Cet ordinateur n'est pas activé : lancez `pellmore activate`, ou définissez PELLMORE_API_KEY</translation>
        </message>
        <message>
            <source>Try 'pellmore --help'.</source>
            <translation>Essayez « pellmore --help ».</translation>
        </message>
        <message>
            <source>--%1 is required</source>
            <translation>--%1 est obligatoire</translation>
        </message>
        <message>
            <source>--%1 must be a whole number from %2 to %3, not "%4"</source>
            <translation>--%1 doit être un nombre entier de %2 à %3, et non « %4 »</translation>
        </message>
        <message>
            <source>%1 is a folder: give --output a file name</source>
            <translation>%1 est un dossier : donnez un nom de fichier à --output</translation>
        </message>
        <message>
            <source>The folder %1 does not exist</source>
            <translation>Le dossier %1 n'existe pas</translation>
        </message>
        <message>
            <source>The folder %1 cannot be written</source>
            <translation>Le dossier %1 n'est pas accessible en écriture</translation>
        </message>
        <message>
            <source>Which view? The views are %1</source>
            <translation>Quelle vue ? Les vues sont %1</translation>
        </message>
        <message>
            <source>Unknown view "%1": the views are %2</source>
            <translation>Vue inconnue « %1 » : les vues sont %2</translation>
        </message>
        <message>
            <source>%1 has not begun: the latest month is %2</source>
            <translation>Le mois de %1 n'a pas commencé : le dernier mois est %2</translation>
        </message>
        <message>
            <source>Unknown format "%1": the formats are %2</source>
            <translation>Format inconnu « %1 » : les formats sont %2</translation>
        </message>
        <message>
            <source>A %1 file is not written to a terminal: give --output FILE, or redirect standard output</source>
            <translation>Un fichier %1 n'est pas écrit dans un terminal : donnez --output FICHIER, ou redirigez la sortie standard</translation>
        </message>
        <message>
            <source>Which command? The commands are %1</source>
            <translation>Quelle commande ? Les commandes sont %1</translation>
        </message>
        <message>
            <source>Unknown command "%1": the commands are %2</source>
            <translation>Commande inconnue « %1 » : les commandes sont %2</translation>
        </message>
        <message>
            <source>The back office at %1 did not answer for %2: --offline exports its figures kept on this computer, fetched %3</source>
            <translation>Le back-office à %1 n'a pas répondu pour %2 : --offline exporte ses chiffres conservés sur cet ordinateur, récupérés le %3</translation>
        </message>
        <message>
            <source>%1 is not kept on this computer: export it once without --offline</source>
            <translation>%1 n'est pas conservé sur cet ordinateur : exportez-le une fois sans --offline</translation>
        </message>
    </context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
    <context>
        <name>AboutContent</name>
        <message>
            <source>Refill Accounting</source>
            <translation>Comptabilité des rechargements</translation>
        </message>
        <message>
            <source>Desktop application for viewing and analyzing ingredient consumption of coffee machines. Track refills by machine, by operator, and export your data to CSV.</source>
            <translation>Application desktop pour consulter et analyser les consommations d'ingrédients des machines à café. Suivez les rechargements par machine, par opérateur, et exportez vos données en CSV.</translation>
        </message>
        <message>
            <source>Months kept on this computer</source>
            <translation>Mois conservés sur cet ordinateur</translation>
        </message>
        <message>
            <source>Forget kept months</source>
            <translation>Oublier les mois conservés</translation>
        </message>
        <message>
            <source>Kept months forgotten</source>
            <translation>Mois conservés oubliés</translation>
        </message>
        <message>
            <source>The kept months could not be forgotten</source>
            <translation>Les mois conservés n'ont pas pu être oubliés</translation>
        </message>
    </context>
    <context>
        <name>ContentView</name>
        <message>
            <source>Show menu</source>
            <translation>Afficher le menu</translation>
        </message>
    </context>
    <context>
        <name>DashboardContent</name>
        <message>
            <source>Dashboard</source>
            <translation>Tableau de bord</translation>
        </message>
    </context>
    <context>
        <name>DashboardScreen</name>
        <message>
            <source>Dashboard</source>
            <translation>Tableau de bord</translation>
        </message>
    </context>
    <context>
        <name>LogoutDialog</name>
        <message>
            <source>Confirm Logout</source>
            <translation>Confirmer la déconnexion</translation>
        </message>
        <message>
            <source>Are you sure you want to logout?</source>
            <translation>Voulez-vous vraiment vous déconnecter ?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Logout</source>
            <translation>Déconnexion</translation>
        </message>
    </context>
    <context>
        <name>Sidebar</name>
        <message>
            <source>Hide menu</source>
            <translation>Masquer le menu</translation>
        </message>
        <message>
            <source>Refill Accounting</source>
            <translation>Comptabilité des rechargements</translation>
        </message>
        <message>
            <source>Logout</source>
            <translation>Déconnexion</translation>
        </message>
    </context>
    <context>
        <name>MonthSelector</name>
        <message>
            <source>Go to %1</source>
            <translation>Aller à %1</translation>
        </message>
    </context>
    <context>
        <name>About</name>
        <message>
            <source>No months are kept on this computer.</source>
            <translation>Aucun mois n'est conservé sur cet ordinateur.</translation>
        </message>
        <message>
            <source>%1 of figures kept, to open months at once and to show them through an outage.</source>
            <translation>%1 de chiffres conservés, pour ouvrir les mois aussitôt et les montrer pendant une panne.</translation>
        </message>
    </context>
</TS>

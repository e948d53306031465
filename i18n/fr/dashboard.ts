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
            <source>Consumption</source>
            <translation>Consommation</translation>
        </message>
        <message>
            <source>Analysis by Machine Type</source>
            <translation>Analyse par type de machine</translation>
        </message>
        <message>
            <source>Analysis by Operator</source>
            <translation>Analyse par opérateur</translation>
        </message>
        <message>
            <source>Dashboard</source>
            <translation>Tableau de bord</translation>
        </message>
        <message>
            <source>Overview</source>
            <translation>Vue d'ensemble</translation>
        </message>
        <message>
            <source>By Machine Type</source>
            <translation>Par type de machine</translation>
        </message>
        <message>
            <source>By Operator</source>
            <translation>Par opérateur</translation>
        </message>
        <message>
            <source>About</source>
            <translation>À propos</translation>
        </message>
        <message>
            <source>Unusual refills</source>
            <translation>Remplissages inhabituels</translation>
        </message>
        <message>
            <source>Out of line with each operator's history</source>
            <translation>Hors norme par rapport à l'historique de chaque opérateur</translation>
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
</TS>

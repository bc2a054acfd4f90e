// The plug-in inventory.
